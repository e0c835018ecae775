// Dialogs, message boxes and the browser of the in-memory window: scripted answers, recorded calls.

#include "platform/sim/SimState.h"

using namespace sim::detail;

// Records the title, then takes the oldest scripted open answer. With none left, answer keeps its
// default-constructed value.
std::string ShowOpenDialog(std::string_view title) {
    State& state = TheState();
    OpenDialogScript answer;
    {
        std::lock_guard lock(state.mutex);
        // Recorded before any scripted function runs, so a test sees the dialog as open even while
        // that function blocks.
        state.openDialogTitles.emplace_back(title);
        if (!state.openAnswers.empty()) {
            answer = std::move(state.openAnswers.front());
            state.openAnswers.pop_front();
        }
        // Wakes WaitUntil, so a test waiting for this dialog to appear can go on.
        NoteChange(state);
    }
    // A scripted function may block (the user takes their time), so it runs without the lock.
    if (auto* function = std::get_if<std::function<std::string()>>(&answer))
        return (*function)();
    // Reached only when answer holds a plain string.
    return std::get<std::string>(answer);
}

SaveDialogAnswer ShowSaveDialog(std::string_view title, std::span<const FileFilter> filters) {
    State& state = TheState();
    SaveDialogScript answer;
    {
        std::lock_guard lock(state.mutex);
        // The filters are copied into strings because the record outlives the caller's span.
        sim::SaveDialogRecord record{std::string(title), {}};
        for (const FileFilter& filter : filters)
            record.filters.emplace_back(filter.description, filter.pattern);
        state.saveDialogs.push_back(std::move(record));
        if (!state.saveAnswers.empty()) {
            answer = std::move(state.saveAnswers.front());
            state.saveAnswers.pop_front();
        }
        // Woken waiters see both the recorded dialog and the consumed script.
        NoteChange(state);
    }
    // While the dialog is open the script may change the controls, so it runs without the lock.
    if (auto* function = std::get_if<std::function<SaveDialogAnswer()>>(&answer))
        return (*function)();
    return std::get<SaveDialogAnswer>(answer);
}

// Only recorded; the call returns at once, as if the box were dismissed.
void ShowMessageBox(std::string_view title, std::string_view text) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.messageBoxes.push_back(sim::MessageBoxRecord{std::string(title), std::string(text)});
    NoteChange(state);
}

// Records the address instead of opening anything, so tests can check what would have been opened.
void OpenWebAddress(std::string_view address) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.openedAddresses.emplace_back(address);
    NoteChange(state);
}

namespace sim {

// Answers queue up; each open dialog consumes the front one, so two scripts serve the next two
// dialogs in order.
void ScriptOpenDialog(std::string answer) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.openAnswers.emplace_back(std::move(answer));
}

void ScriptOpenDialog(std::function<std::string()> answer) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.openAnswers.emplace_back(std::move(answer));
}

// Save answers form a separate queue, consumed by save dialogs only.
void ScriptSaveDialog(SaveDialogAnswer answer) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.saveAnswers.emplace_back(std::move(answer));
}

void ScriptSaveDialog(std::function<SaveDialogAnswer()> answer) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.saveAnswers.emplace_back(std::move(answer));
}

// Returns a copy under the lock, so the caller can inspect it while other threads keep recording.
std::vector<std::string> OpenDialogTitles() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.openDialogTitles;
}

std::vector<SaveDialogRecord> SaveDialogs() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.saveDialogs;
}

std::vector<MessageBoxRecord> MessageBoxes() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.messageBoxes;
}

std::vector<std::string> OpenedAddresses() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.openedAddresses;
}

} // namespace sim
