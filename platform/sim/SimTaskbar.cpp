// The taskbar progress of the in-memory window: recorded for tests.

#include "platform/sim/SimState.h"
#include "seam/TaskbarProgress.h"

using namespace sim::detail;

namespace {

void Record(std::optional<double> value) {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    state.taskbarProgress.push_back(value);
    NoteChange(state);
}

} // namespace

void ShowTaskbarProgress(double fraction) {
    Record(fraction);
}

void ClearTaskbarProgress() {
    Record(std::nullopt);
}

namespace sim {

std::vector<std::optional<double>> TaskbarProgress() {
    State& state = TheState();
    std::lock_guard lock(state.mutex);
    return state.taskbarProgress;
}

} // namespace sim
