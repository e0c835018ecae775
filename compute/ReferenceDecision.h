#pragma once

#include <string>
#include <string_view>

enum class ReferenceOutcome { NoMessage, ReferenceMissing, Same, Different };

struct OutcomeMessage {
    std::string_view title; // code page 936
    std::string_view text;  // code page 936
};

// The reference as compared: bytes 0x61-0x7A and 0xE0-0xFF lowered by 0x20, all others kept.
std::string UpperCaseReference(std::string_view reference);

// What comparing the shown HashField text with the typed reference comes to.
ReferenceOutcome DecideReferenceOutcome(std::string_view reference, std::string_view hashText);

// Title and text of the outcome's message box; both empty for NoMessage.
OutcomeMessage MessageOfOutcome(ReferenceOutcome outcome);
