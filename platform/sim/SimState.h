#pragma once
// State shared by the parts of the in-memory window system. One mutex guards all of it; every
// change bumps changeCount and wakes whoever waits on `changed`.

#include "ground/ControlTable.h"
#include "platform/sim/Sim.h"
#include "seam/WebAddress.h"
#include "seam/WindowSystem.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sim::detail {

// One step of the user's input as the UI thread meets it: an effect on the controls (a key typed,
// an option ticked on mouse release), then the report it makes. A step taken while earlier reports
// are still queued waits behind them, as input does in the real window.
struct InputStep {
    std::function<void()> effect; // runs under the lock
    std::optional<WindowEvent> report;
};

struct DropRecord {
    std::vector<std::string> paths;
    bool released = false;
};

using OpenDialogScript = std::variant<std::string, std::function<std::string()>>;
using SaveDialogScript = std::variant<SaveDialogAnswer, std::function<SaveDialogAnswer()>>;

struct State {
    std::mutex mutex;
    // Held through a step of RunAsOneUiStep; the sim's "UI thread" is whichever thread dispatches.
    std::recursive_mutex uiStep;
    std::condition_variable changed;
    std::uint64_t changeCount = 0;

    bool windowExists = true;
    std::array<std::string, ControlCount> texts;
    std::array<bool, ControlCount> selected{};
    std::optional<int> focus;
    std::deque<InputStep> queue;

    std::map<DropHandle, DropRecord> drops;
    DropHandle lastDrop = 0; // never reset, so a stale handle never names a later drop

    std::deque<OpenDialogScript> openAnswers;
    std::deque<SaveDialogScript> saveAnswers;
    std::vector<std::string> openDialogTitles;
    std::vector<SaveDialogRecord> saveDialogs;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<std::string> openedAddresses;
    std::vector<TextWrite> textWrites;
    std::vector<std::optional<double>> taskbarProgress;
};

State& TheState();

// Callers hold the lock.
void NoteChange(State& state);
bool IsControl(int control);
void ResetLocked(State& state);
// The text as the control keeps it (InputArea turns every line break into "\r\n").
void StoreText(State& state, int control, std::string_view text);
void SelectOptionLocked(State& state, int control);

} // namespace sim::detail
