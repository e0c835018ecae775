/*
 * Routes window events. Control events go through a table of actions keyed by control identifier,
 * dropped files go to HandleFileDrop, and all other kinds are ignored.
 */
#include "frame/Dispatch.h"

#include "digest/InputAreaDigest.h"
#include "filedigest/FileIntake.h"
#include "frame/ControlTable.h"
#include "frame/Threads.h"
#include "frame/WindowSystem.h"
#include "results/CompareWithReference.h"
#include "results/SaveReport.h"

#include <array>

namespace {

void StartPickFileWorker() { StartDetachedThread(PickFileWorker); }

using Action = void (*)();

// Keyed by control identifier; controls without an action hold nullptr.
constexpr std::array<Action, ControlCount> ActionOfControl = [] {
    // Value-initialised, so every control not assigned below, such as the labels and option
    // buttons, has no action.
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
        // Identifiers outside the table and controls without an action are ignored rather than
        // indexed or called.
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

// HashField becomes empty rather than DropHint; DecideReferenceOutcome treats both alike.
void ClearFields() {
    SetControlText(InputArea, "");
    SetControlText(HashField, "");
    SetControlText(ReferenceField, "");
}

void OpenHomePage() { OpenWebAddress(HomePageAddress); }
