// Controls of the in-memory window: texts, option states, start-up and shutdown.

#include "platform/sim/SimState.h"

#include "ground/Texts.h"

namespace sim::detail {

State& TheState() {
    // Never destroyed: workers may still call in while the process ends.
    static State* const state = [] {
        auto* fresh = new State;
        ResetLocked(*fresh);
        return fresh;
    }();
    return *state;
}

void NoteChange(State& state) {
    ++state.changeCount;
    state.changed.notify_all();
}

bool IsControl(int control) {
    return control >= 0 && control < ControlCount;
}

namespace {

void CreateControls(State& state) {
    for (const ControlSpec& spec : ControlTable)
        state.texts[spec.id] = std::string(spec.text);
    state.selected.fill(false);
}

} // namespace

void ResetLocked(State& state) {
    state.windowExists = true;
    CreateControls(state);
    state.selected[Md5Option] = true;
    state.texts[InputArea] = std::string(InputHint);
    state.focus.reset();
    state.queue.clear();
    state.drops.clear();
    state.openAnswers.clear();
    state.saveAnswers.clear();
    state.openDialogTitles.clear();
    state.saveDialogs.clear();
    state.messageBoxes.clear();
    state.openedAddresses.clear();
    state.textWrites.clear();
    state.taskbarProgress.clear();
    NoteChange(state);
}

} // namespace sim::detail

using namespace sim::detail;

namespace {

// The multi-line control takes "\r", "\n" or "\r\n" as a line break and gives each back as "\r\n".
std::string WithCrLfBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace

namespace sim::detail {

// Shared by the program's writes and the user's typing.
void StoreText(State& state, int control, std::string_view text) {
    state.texts[control] = control == InputArea ? WithCrLfBreaks(text) : std::string(text);
    NoteChange(state);
}

} // namespace sim::detail

void PreparePlatform(int, char**) {}

bool BuildMainWindow() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.windowExists = true;
    CreateControls(state);
    state.texts[InputArea].clear();
    NoteChange(state);
    return true;
}

void MakeMainWindowTopmost() {}
void AcceptFileDrops() {}

void DestroyMainWindow() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.windowExists = false;
    state.focus.reset();
    NoteChange(state);
}

std::string GetControlText(int control) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.windowExists || !IsControl(control))
        return {};
    return state.texts[control];
}

void SetControlText(int control, std::string_view text) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.textWrites.push_back({control, std::string(text)});
    NoteChange(state);
    if (!state.windowExists || !IsControl(control))
        return;
    // The fields' own change reports are left out: no action takes them, and a test that has not
    // taken them would otherwise find its next clicks queued behind a worker's writes.
    StoreText(state, control, text);
}

int GetOptionState(int control) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    if (!state.windowExists || !IsControl(control))
        return 0;
    return state.selected[control] ? 1 : 0;
}

void RunAsOneUiStep(const std::function<void()>& work) {
    const std::lock_guard step(TheState().uiStep);
    work();
}

namespace sim::detail {

void SelectOptionLocked(State& state, int control) {
    if (!state.windowExists || !IsControl(control) ||
        ControlTable[control].kind != ControlKind::OptionButton)
        return;
    // The kind options are one group: choosing one clears the others.
    for (ControlId option : KindOptions)
        state.selected[option] = false;
    state.selected[control] = true;
    NoteChange(state);
}

} // namespace sim::detail

void SelectOption(int control) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    SelectOptionLocked(state, control);
}

namespace sim {

void Reset() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    ResetLocked(state);
}

std::vector<TextWrite> TextWrites() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.textWrites;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    State& state = TheState();
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::uint64_t seen;
        {
            std::lock_guard lock(state.mutex);
            seen = state.changeCount;
        }
        // Checked without the lock: the condition reads the controls through their operations.
        if (condition())
            return true;
        std::unique_lock lock(state.mutex);
        if (!state.changed.wait_until(lock, deadline, [&] { return state.changeCount != seen; })) {
            lock.unlock();
            return condition();
        }
    }
}

} // namespace sim
