/*
 * Decides what comparing the digest shown in HashField with the typed reference comes to, and
 * which message box follows. The decision walks a four-row table keyed on whether the reference is
 * empty and on a condition about the hash text. The outcome then picks a title and text from a
 * second table, in which NoMessage has no row.
 */
#include "compute/ReferenceDecision.h"

#include "ground/Texts.h"

#include <array>

namespace {

enum class HashCondition { DropHintOrEmpty, EqualsUpperCasedReference, Anything };

struct DecisionRow {
    bool referenceEmpty;
    HashCondition hash;
    ReferenceOutcome outcome;
};

// The first row that fits decides.
constexpr std::array<DecisionRow, 4> DecisionTable = {{
    {true, HashCondition::DropHintOrEmpty, ReferenceOutcome::NoMessage},
    {true, HashCondition::Anything, ReferenceOutcome::ReferenceMissing},
    {false, HashCondition::EqualsUpperCasedReference, ReferenceOutcome::Same},
    {false, HashCondition::Anything, ReferenceOutcome::Different},
}};

struct OutcomeEntry {
    ReferenceOutcome outcome;
    OutcomeMessage message;
};

const std::array<OutcomeEntry, 3> OutcomeMessages = {{
    {ReferenceOutcome::ReferenceMissing, {AttentionTitle, ReferenceMissingText}},
    {ReferenceOutcome::Same, {CongratulationsTitle, SameDigestText}},
    {ReferenceOutcome::Different, {AttentionTitle, DifferentDigestText}},
}};

// Only the reference is uppercased, never the hash text, so reference "ab12" matches a shown
// "AB12", while a shown "ab12" gives Different.
bool Holds(HashCondition condition, std::string_view reference, std::string_view hashText) {
    switch (condition) {
    case HashCondition::DropHintOrEmpty:
        return hashText.empty() || hashText == DropHint;
    case HashCondition::EqualsUpperCasedReference:
        return hashText == UpperCaseReference(reference);
    case HashCondition::Anything:
        return true;
    }
    // Reached only for a value outside the three named conditions.
    return false;
}

} // namespace

std::string UpperCaseReference(std::string_view reference) {
    std::string upper(reference);
    for (char& c : upper) {
        const auto byte = static_cast<unsigned char>(c);
        // Blind to double-byte characters on purpose: trail and lead bytes from 0xE0 change too.
        if ((byte >= 0x61 && byte <= 0x7A) || byte >= 0xE0)
            c = static_cast<char>(byte - 0x20);
    }
    return upper;
}

ReferenceOutcome DecideReferenceOutcome(std::string_view reference, std::string_view hashText) {
    for (const DecisionRow& row : DecisionTable)
        if (row.referenceEmpty == reference.empty() && Holds(row.hash, reference, hashText))
            return row.outcome;
    // Rows 2 and 4 match any hash text, so the loop returns before this for every reference.
    return ReferenceOutcome::NoMessage;
}

OutcomeMessage MessageOfOutcome(ReferenceOutcome outcome) {
    for (const OutcomeEntry& entry : OutcomeMessages)
        if (entry.outcome == outcome)
            return entry.message;
    return {};
}
