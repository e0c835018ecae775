/*
 * Runs the CompareWithReference action against the simulated platform. Each case resets the
 * simulation, fills the reference and hash fields only where the case gives a text, records both
 * texts and the count of text writes, and then runs the action. It then checks that the action
 * showed the expected single message box, or none, and that it neither wrote to nor changed either
 * field.
 */
#include "actions/CompareWithReference.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "support/KnownDigests.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace support;

TEST(CompareWithReference, ShowsTheOutcomeOfTheFieldsAndChangesNeither) {
    struct Message {
        std::string_view title;
        std::string_view text;
    };
    struct Case {
        const char* what;
        // nullopt skips SetControlText, so the field keeps what start-up put there; this is not
        // the same as "", which writes an empty text.
        std::optional<std::string> reference; // nullopt: as start-up leaves it
        std::optional<std::string> hashText;
        std::optional<Message> message;
    };
    const Case cases[] = {
        {"fresh start", std::nullopt, std::nullopt, std::nullopt},
        {"after a clear", "", "", std::nullopt},
        {"digest, no reference", "", Md5OfAbc, Message{AttentionTitle, ReferenceMissingText}},
        {"busy, no reference", "", std::string(BusyNotice),
         Message{AttentionTitle, ReferenceMissingText}},
        {"lower-case reference", Md5OfAbcLowerCase, Md5OfAbc,
         Message{CongratulationsTitle, SameDigestText}},
        {"reference at start-up", Md5OfAbc, std::nullopt,
         Message{AttentionTitle, DifferentDigestText}},
        {"prefixed reference", "0x" + Md5OfAbc, Md5OfAbc,
         Message{AttentionTitle, DifferentDigestText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Reset();
        if (c.reference)
            SetControlText(ReferenceField, *c.reference);
        if (c.hashText)
            SetControlText(HashField, *c.hashText);
        const std::string reference = GetControlText(ReferenceField);
        const std::string hashText = GetControlText(HashField);
        // The writes are counted after the setup, so any write made by the action itself would
        // raise the count checked at the end.
        const auto writes = sim::TextWrites().size();

        CompareWithReference();

        const auto boxes = sim::MessageBoxes();
        if (c.message) {
            // ASSERT_EQ returns from the whole test, so a wrong box count also skips the remaining
            // cases.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, c.message->title);
            EXPECT_EQ(boxes[0].text, c.message->text);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
        EXPECT_EQ(sim::TextWrites().size(), writes);
        EXPECT_EQ(GetControlText(ReferenceField), reference);
        EXPECT_EQ(GetControlText(HashField), hashText);
    }
}

} // namespace
