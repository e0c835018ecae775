#include "actions/CompareWithReference.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"
#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string Attention = "\xD7\xA2\xD2\xE2\xA3\xA1";       // 注意！
const std::string Congratulations = "\xB9\xA7\xCF\xB2\xA3\xA1"; // 恭喜！
const std::string EnterReference = "\xC7\xEB\xCA\xE4\xC8\xEB\xB2\xCE\xD5\xD5\xB9\xFE\xCF\xA3\xD6"
                                   "\xB5\xA3\xA1"; // 请输入参照哈希值！
const std::string SameDigest =
    "\xB9\xFE\xCF\xA3\xD0\xA3\xD1\xE9\xD6\xB5\xCF\xE0\xCD\xAC\xA3\xA1"; // 哈希校验值相同！
const std::string OtherDigest =
    "\xB9\xFE\xCF\xA3\xD0\xA3\xD1\xE9\xD6\xB5\xB2\xBB\xCD\xAC\xA3\xA1"; // 哈希校验值不同！
const std::string AbcMd5 = "900150983CD24FB0D6963F7D28E17F72";

TEST(CompareWithReference, ShowsTheOutcomeOfTheFieldsAndChangesNeither) {
    struct Message {
        std::string title;
        std::string text;
    };
    struct Case {
        const char* what;
        std::optional<std::string> reference; // nullopt: as start-up leaves it
        std::optional<std::string> hashText;
        std::optional<Message> message;
    };
    const Case cases[] = {
        {"fresh start", std::nullopt, std::nullopt, std::nullopt},
        {"after a clear", "", "", std::nullopt},
        {"digest, no reference", "", AbcMd5, Message{Attention, EnterReference}},
        {"busy, no reference", "", std::string(BusyNotice), Message{Attention, EnterReference}},
        {"lower-case reference", "900150983cd24fb0d6963f7d28e17f72", AbcMd5,
         Message{Congratulations, SameDigest}},
        {"reference at start-up", AbcMd5, std::nullopt, Message{Attention, OtherDigest}},
        {"prefixed reference", "0x" + AbcMd5, AbcMd5, Message{Attention, OtherDigest}},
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
        const auto writes = sim::TextWrites().size();

        CompareWithReference();

        const auto boxes = sim::MessageBoxes();
        if (c.message) {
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
