/*
 * Checks how a typed reference is judged against the shown digest text. UpperCaseReference lowers
 * bytes 0x61–0x7A and every byte from 0xE0 up by 0x20, and leaves all other bytes alone.
 * DecideReferenceOutcome upper-cases only the reference and compares it byte for byte with the
 * shown text. MessageOfOutcome maps each outcome to a title and text pair, and the tables settle
 * which pairs are silent, missing, same or different.
 */
#include "compute/ReferenceDecision.h"
#include "ground/Texts.h"

#include "support/KnownDigests.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace support;

TEST(ReferenceDecision, UpperCasingTouchesOnlyLowerLettersAndHighBytes) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const std::string upper = UpperCaseReference(all);
    // The mapping works byte for byte and keeps the length, so upper[b] is the image of byte b.
    ASSERT_EQ(upper.size(), all.size());
    for (int b = 0; b < 256; ++b) {
        // For example, 'a' (0x61) must become 'A' (0x41), 0xE0 becomes 0xC0 and 0xFF becomes 0xDF,
        // while 0x7B and 0xDF stay as they are.
        const bool lowered = (b >= 0x61 && b <= 0x7A) || b >= 0xE0;
        // The cast stops bytes from 0x80 up from comparing as negative numbers where char is
        // signed.
        EXPECT_EQ(static_cast<unsigned char>(upper[b]), lowered ? b - 0x20 : b) << "byte " << b;
    }
}

TEST(ReferenceDecision, Outcomes) {
    struct Case {
        const char* what;
        std::string reference;
        std::string hashText;
        ReferenceOutcome outcome;
    };
    using enum ReferenceOutcome;
    // An empty reference gives NoMessage only against DropHint or an empty shown text, and
    // ReferenceMissing against anything else. A non-empty reference must match exactly once
    // upper-cased, so blanks, a 0x prefix or a dropped leading zero make it Different.
    const Case cases[] = {
        {"fresh start", "", std::string(DropHint), NoMessage},
        {"after a clear", "", "", NoMessage},
        {"digest, no reference", "", Md5OfAbc, ReferenceMissing},
        {"busy, no reference", "", std::string(BusyNotice), ReferenceMissing},
        {"notice, no reference", "", std::string(SingleFileNotice), ReferenceMissing},
        {"same case", Md5OfAbc, Md5OfAbc, Same},
        {"lower case", Md5OfAbcLowerCase, Md5OfAbc, Same},
        {"mixed case", "a9993e364706816aBA3E25717850c26c9cd0d89d", Sha1OfAbc, Same},
        {"crc32 with zeros", "0000abcd", "0000ABCD", Same},
        {"sha256 upper case", Sha256OfAbc, Sha256OfAbc, Same},
        {"sha256 lower case", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         Sha256OfAbc, Same},
        {"sha256 one digit off", Sha256OfAbc.substr(0, 63) + "C", Sha256OfAbc, Different},
        {"leading blank", " " + Md5OfAbc, Md5OfAbc, Different},
        {"trailing blank", Md5OfAbc + " ", Md5OfAbc, Different},
        {"0x prefix", "0x" + Md5OfAbc, Md5OfAbc, Different},
        {"other kind", Sha1OfAbc, Md5OfAbc, Different},
        {"crc32 without its leading zero", "52441C2", "052441C2", Different},
        {"blanks only", "   ", Md5OfAbc, Different},
        {"reference against DropHint", Md5OfAbc, std::string(DropHint), Different},
        {"reference against empty", Md5OfAbc, "", Different},
        {"one digit off", Md5OfAbc.substr(0, 31) + "3", Md5OfAbc, Different},
        // The shown text is never upper-cased.
        {"lower-case shown text", "abcd", "abcd", Different},
    };
    for (const Case& c : cases) {
        // Names the failing case in the report, since every row shares one assertion.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecideReferenceOutcome(c.reference, c.hashText), c.outcome);
    }
}

TEST(ReferenceDecision, HighBytesOfChineseReferenceAreChangedBeforeComparing) {
    // 额 (B6 EE) becomes 段 (B6 CE); 中文 (D6 D0 CE C4) has no byte from E0 up and stays.
    const std::string reference = "\xB6\xEE";
    EXPECT_EQ(UpperCaseReference(reference), "\xB6\xCE");
    EXPECT_EQ(DecideReferenceOutcome(reference, "\xB6\xCE"), ReferenceOutcome::Same);
    // The reference compared with itself differs because only the reference side is upper-cased:
    // the 0xEE on the shown side stays 0xEE.
    EXPECT_EQ(DecideReferenceOutcome(reference, reference), ReferenceOutcome::Different);
    EXPECT_EQ(DecideReferenceOutcome(ChineseCp936, ChineseCp936), ReferenceOutcome::Same);
}

// NoMessage carries an empty title and text, and ReferenceMissing and Different share
// AttentionTitle but not their texts.
TEST(ReferenceDecision, MessagesOfTheOutcomes) {
    struct Case {
        ReferenceOutcome outcome;
        std::string_view title;
        std::string_view text;
    };
    const Case cases[] = {
        {ReferenceOutcome::ReferenceMissing, AttentionTitle, ReferenceMissingText},
        {ReferenceOutcome::Same, CongratulationsTitle, SameDigestText},
        {ReferenceOutcome::Different, AttentionTitle, DifferentDigestText},
        {ReferenceOutcome::NoMessage, "", ""},
    };
    for (const Case& c : cases) {
        const OutcomeMessage message = MessageOfOutcome(c.outcome);
        EXPECT_EQ(message.title, c.title);
        EXPECT_EQ(message.text, c.text);
    }
}

} // namespace
