// The event queue of the in-memory window and the user actions that fill it.

#include "platform/sim/SimState.h"

using namespace sim::detail;

namespace {

// How long WaitEvent waits on an empty queue before it gives an unrelated platform message.
constexpr auto IdleWait = std::chrono::seconds(10);

// Runs the effects at the head of the queue, as the UI thread does once it is back in its wait,
// and stops at the first report that has not been taken.
void RunLeadingEffects(State& state) {
    while (!state.queue.empty()) {
        InputStep& head = state.queue.front();
        if (head.effect) {
            auto effect = std::move(head.effect);
            head.effect = nullptr;
            effect();
            NoteChange(state);
        }
        if (head.report)
            return;
        state.queue.pop_front();
    }
}

void PushStep(State& state, InputStep step) {
    state.queue.push_back(std::move(step));
    // With nothing ahead of it, the UI thread meets the input at once.
    if (state.queue.size() == 1)
        RunLeadingEffects(state);
    NoteChange(state);
}

bool ReportsFocus(int control) {
    const ControlKind kind = ControlTable[control].kind;
    return kind == ControlKind::RichEdit || kind == ControlKind::SingleLineEdit;
}

bool TakesFocus(int control) {
    return ControlTable[control].kind != ControlKind::Label;
}

bool TakesTyping(int control) {
    const ControlKind kind = ControlTable[control].kind;
    return (kind == ControlKind::RichEdit || kind == ControlKind::SingleLineEdit) &&
           !(ControlTable[control].extraStyle & ReadOnly);
}

WindowEvent ControlReport(int control, std::uint16_t notification) {
    return {EventKind::ControlEvent, control, notification, 0};
}

void PushReport(State& state, int control, std::uint16_t notification) {
    PushStep(state, {nullptr, ControlReport(control, notification)});
}

void MoveFocusLocked(State& state, std::optional<int> control) {
    if (control && (!IsControl(*control) || !TakesFocus(*control)))
        return;
    if (!state.windowExists || state.focus == control)
        return;
    const std::optional<int> previous = state.focus;
    state.focus = control;
    NoteChange(state);
    if (previous && ReportsFocus(*previous))
        PushReport(state, *previous, FocusLostNotification);
    if (control && ReportsFocus(*control))
        PushReport(state, *control, FocusGainedNotification);
}

} // namespace

WindowEvent WaitEvent() {
    State& state = TheState();
    std::unique_lock lock(state.mutex);
    const auto deadline = std::chrono::steady_clock::now() + IdleWait;
    for (;;) {
        RunLeadingEffects(state);
        if (!state.queue.empty()) {
            const WindowEvent event = *state.queue.front().report;
            state.queue.pop_front();
            NoteChange(state);
            return event;
        }
        // The real wait would go on; a test that waits here with nothing coming has a fault, and
        // an OtherEvent (some unrelated message) lets it fail instead of hanging.
        if (state.changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return {};
    }
}

namespace sim {

void PushEvent(const WindowEvent& event) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    PushStep(state, {nullptr, event});
}

bool HasEvent() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    RunLeadingEffects(state);
    return !state.queue.empty();
}

void Focus(std::optional<int> control) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    RunLeadingEffects(state);
    MoveFocusLocked(state, control);
}

std::optional<int> FocusedControl() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.focus;
}

void Click(int control) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    RunLeadingEffects(state);
    if (!state.windowExists || !IsControl(control) || !TakesFocus(control))
        return;
    // Mouse down moves the focus; mouse up clicks, and only then does an option become selected.
    MoveFocusLocked(state, control);
    switch (ControlTable[control].kind) {
    case ControlKind::PushButton:
        PushStep(state, {nullptr, ControlReport(control, ClickedNotification)});
        break;
    case ControlKind::OptionButton:
        PushStep(state, {[&state, control] { SelectOptionLocked(state, control); },
                         ControlReport(control, ClickedNotification)});
        break;
    default:
        break;
    }
}

void Type(int control, std::string_view text) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    RunLeadingEffects(state);
    if (!state.windowExists || !IsControl(control) || !TakesTyping(control))
        return;
    // Typing needs the focus first.
    MoveFocusLocked(state, control);
    std::optional<WindowEvent> report;
    if (ControlTable[control].kind == ControlKind::SingleLineEdit)
        report = ControlReport(control, TextChangedNotification);
    PushStep(state,
             {[&state, control, typed = std::string(text)] { StoreText(state, control, typed); },
              report});
}

DropHandle Drop(std::vector<std::string> paths) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    RunLeadingEffects(state);
    const DropHandle handle = ++state.lastDrop;
    state.drops[handle] = {std::move(paths), false};
    PushStep(state, {nullptr, WindowEvent{EventKind::FilesDropped, -1, 0, handle}});
    return handle;
}

bool DropReleased(DropHandle drop) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const auto found = state.drops.find(drop);
    return found != state.drops.end() && found->second.released;
}

} // namespace sim

// A released or unknown drop lists nothing.
std::size_t DroppedItemCount(DropHandle drop) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const auto found = state.drops.find(drop);
    if (found == state.drops.end() || found->second.released)
        return 0;
    return found->second.paths.size();
}

std::string DroppedItemName(DropHandle drop, std::size_t index) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const auto found = state.drops.find(drop);
    if (found == state.drops.end() || found->second.released || index >= found->second.paths.size())
        return {};
    return found->second.paths[index];
}

void ReleaseDrop(DropHandle drop) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    const auto found = state.drops.find(drop);
    if (found != state.drops.end()) {
        found->second.released = true;
        NoteChange(state);
    }
}
