/*
 * Routes each window event. Control events go through a table from control identifier to action,
 * dropped files go to HandleFileDrop, and every other kind is ignored here.
 */
#include "app/Dispatch.h"

#include "actions/CompareWithReference.h"
#include "actions/FieldActions.h"
#include "actions/FileIntake.h"
#include "actions/InputAreaDigest.h"
#include "actions/SaveReport.h"
#include "ground/ControlTable.h"
#include "ground/Threads.h"
#include "seam/WindowSystem.h"

#include <array>

namespace {

// PickFileButton's action only starts a thread, so the picker and its digest run off the UI
// thread.
void StartPickFileWorker() {
    StartWorkerThread(PickFileWorker);
}

using Action = void (*)();

// Keyed by control identifier; controls without an action hold nullptr.
constexpr std::array<Action, ControlCount> ActionOfControl = [] {
    std::array<Action, ControlCount> table{};
    table[InputArea] = OnInputAreaEvent;
    table[ClearButton] = ClearFields;
    table[PickFileButton] = StartPickFileWorker;
    table[HomePageButton] = OpenHomePage;
    table[SaveButton] = SaveReport;
    table[CompareButton] = CompareWithReference;
    return table;
}();

} // namespace

void DispatchEvent(const WindowEvent& event) {
    switch (event.kind) {
    case EventKind::ControlEvent:
        // Identifiers outside 0 to ControlCount - 1 and controls with a null entry do nothing.
        if (event.control >= 0 && event.control < ControlCount && ActionOfControl[event.control])
            ActionOfControl[event.control]();
        break;
    case EventKind::FilesDropped:
        HandleFileDrop(event.dropHandle);
        break;
    default:
        break;
    }
}
