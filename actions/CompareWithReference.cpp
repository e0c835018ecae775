#include "actions/CompareWithReference.h"

#include "compute/ReferenceDecision.h"
#include "ground/ControlTable.h"
#include "seam/WindowSystem.h"

#include <string>

void CompareWithReference() {
    // Both texts are read before any message box, so a digest finishing meanwhile cannot change
    // the outcome shown.
    const std::string reference = GetControlText(ReferenceField);
    const std::string hashText = GetControlText(HashField);

    const ReferenceOutcome outcome = DecideReferenceOutcome(reference, hashText);
    if (outcome == ReferenceOutcome::NoMessage)
        return;
    const OutcomeMessage message = MessageOfOutcome(outcome);
    ShowMessageBox(message.title, message.text);
}
