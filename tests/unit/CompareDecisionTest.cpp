/*
 * Tests the decision taken when a reference is compared with the shown hash text.
 * UpperCaseReference raises the reference's lower-case bytes, DecideReferenceOutcome turns the
 * reference and the shown text into one of four outcomes, and MessageOfOutcome maps each outcome
 * to the title and text bytes of its message box. Each test runs a table of cases, and
 * SCOPED_TRACE names the row that fails.
 */
#include "ground/Texts.h"
#include "compute/ReferenceDecision.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string AbcMd5 = "900150983CD24FB0D6963F7D28E17F72";
const std::string AbcSha1 = "A9993E364706816ABA3E25717850C26C9CD0D89D";

TEST(CompareDecision, UpperCasingTouchesOnlyLowerLettersAndHighBytes) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string upper = UpperCaseReference(all);
    ASSERT_EQ(upper.size(), all.size());
    for (int b = 0; b < 256; ++b) {
        // Bytes 0x61 to 0x7A and 0xE0 to 0xFF are lowered by 0x20; for example 0x61 becomes 0x41
        // and 0xEE becomes 0xCE, while 0x60 and 0xDF stay as they are.
        const bool lowered = (b >= 0x61 && b <= 0x7A) || b >= 0xE0;
        EXPECT_EQ(static_cast<unsigned char>(upper[b]), lowered ? b - 0x20 : b) << "byte " << b;
    }
}

TEST(CompareDecision, Outcomes) {
    struct Case {
        const char* what;
        std::string reference;
        std::string hashText;
        ReferenceOutcome outcome;
    };
    using enum ReferenceOutcome;
    // With an empty reference there is no message when the shown text is empty or DropHint, and
    // the outcome is ReferenceMissing for any other shown text; a non-empty reference is compared
    // byte for byte after upper-casing, with no trimming of blanks or prefixes.
    const Case cases[] = {
        {"fresh start", "", std::string(DropHint), NoMessage},
        {"after a clear", "", "", NoMessage},
        {"digest, no reference", "", AbcMd5, ReferenceMissing},
        {"busy, no reference", "", std::string(BusyNotice), ReferenceMissing},
        {"notice, no reference", "", std::string(SingleFileNotice), ReferenceMissing},
        {"same case", AbcMd5, AbcMd5, Same},
        {"lower case", "900150983cd24fb0d6963f7d28e17f72", AbcMd5, Same},
        {"mixed case", "a9993e364706816aBA3E25717850c26c9cd0d89d", AbcSha1, Same},
        {"crc32 with zeros", "0000abcd", "0000ABCD", Same},
        {"leading blank", " " + AbcMd5, AbcMd5, Different},
        {"trailing blank", AbcMd5 + " ", AbcMd5, Different},
        {"0x prefix", "0x" + AbcMd5, AbcMd5, Different},
        {"other kind", AbcSha1, AbcMd5, Different},
        {"crc32 without its leading zero", "52441C2", "052441C2", Different},
        {"blanks only", "   ", AbcMd5, Different},
        {"reference against DropHint", AbcMd5, std::string(DropHint), Different},
        {"reference against empty", AbcMd5, "", Different},
        {"one digit off", AbcMd5.substr(0, 31) + "3", AbcMd5, Different},
        // The shown text is never upper-cased.
        {"lower-case shown text", "abcd", "abcd", Different},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecideReferenceOutcome(c.reference, c.hashText), c.outcome);
    }
}

TEST(CompareDecision, HighBytesOfChineseReferenceAreChangedBeforeComparing) {
    // 额 (B6 EE) becomes 段 (B6 CE); 中文 (D6 D0 CE C4) has no byte from E0 up and stays.
    const std::string reference = "\xB6\xEE";
    EXPECT_EQ(UpperCaseReference(reference), "\xB6\xCE");
    EXPECT_EQ(DecideReferenceOutcome(reference, "\xB6\xCE"), ReferenceOutcome::Same);
    // The reference is raised but the shown text is not, so two identical strings that hold 0xEE
    // compare as Different.
    EXPECT_EQ(DecideReferenceOutcome(reference, reference), ReferenceOutcome::Different);
    EXPECT_EQ(DecideReferenceOutcome("\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"),
              ReferenceOutcome::Same);
}

TEST(CompareDecision, MessagesOfTheOutcomes) {
    struct Case {
        ReferenceOutcome outcome;
        std::string title;
        std::string text;
    };
    // ReferenceMissing and Different carry the same title bytes and differ only in their text;
    // NoMessage must give an empty title and an empty text.
    const Case cases[] = {
        {ReferenceOutcome::ReferenceMissing, "\xD7\xA2\xD2\xE2\xA3\xA1",
         "\xC7\xEB\xCA\xE4\xC8\xEB\xB2\xCE\xD5\xD5\xB9\xFE\xCF\xA3\xD6\xB5\xA3\xA1"},
        {ReferenceOutcome::Same, "\xB9\xA7\xCF\xB2\xA3\xA1",
         "\xB9\xFE\xCF\xA3\xD0\xA3\xD1\xE9\xD6\xB5\xCF\xE0\xCD\xAC\xA3\xA1"},
        {ReferenceOutcome::Different, "\xD7\xA2\xD2\xE2\xA3\xA1",
         "\xB9\xFE\xCF\xA3\xD0\xA3\xD1\xE9\xD6\xB5\xB2\xBB\xCD\xAC\xA3\xA1"},
        {ReferenceOutcome::NoMessage, "", ""},
    };
    for (const Case& c : cases) {
        const OutcomeMessage message = MessageOfOutcome(c.outcome);
        EXPECT_EQ(message.title, c.title);
        EXPECT_EQ(message.text, c.text);
    }
}

} // namespace
