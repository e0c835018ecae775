// The digest of typed text, driven as the user drives it: typing into InputArea and leaving it.

#include "actions/InputAreaDigest.h"
#include "compute/DigestEngine.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace support;

class InputAreaDigestTest : public SimFixture {
  protected:
    // Typing takes the focus into InputArea first, so its focus report comes before the text.
    static void TypeText(std::string_view text) {
        sim::Type(InputArea, text);
        RunPendingEvents();
    }
    static void Leave() {
        sim::Focus(std::nullopt);
        RunPendingEvents();
    }
    static void Enter() {
        sim::Focus(InputArea);
        RunPendingEvents();
    }
    static void ChooseOption(int option) {
        sim::Click(option);
        RunPendingEvents();
    }
};

struct TypedCase {
    const char* name;
    int option;
    std::string text;
    std::string_view shown;
};

TEST_F(InputAreaDigestTest, LeavingDigestsTheTypedBytesWithTheSelectedKind) {
    const std::string hint(InputHint);
    const TypedCase cases[] = {
        {"md5", Md5Option, "abc", Md5OfAbc},
        {"sha1", Sha1Option, "abc", Sha1OfAbc},
        {"crc32", Crc32Option, "abc", Crc32OfAbc},
        {"sha256", Sha256Option, "abc", Sha256OfAbc},
        {"sha256 of code page 936 bytes", Sha256Option, ChineseCp936, Sha256OfChineseCp936},
        {"code page 936 bytes", Md5Option, ChineseCp936, Md5OfChineseCp936},
        {"single space", Md5Option, " ", "7215EE9C7D9DC229D2921A40E899EC5F"},
        {"line break as CR LF", Md5Option, "a\nb", "65D5F03C46E62E3F2BABBE712D2CE464"},
        {"hint with a character added", Md5Option, hint + "!", "9DE005E25C801FFBEB26971B722BDA45"},
        {"hint with a character removed", Md5Option, hint.substr(0, hint.size() - 2),
         "C6B2570E1B169ECC6E220008467934D8"},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        ChooseOption(c.option);
        TypeText(c.text);
        EXPECT_EQ(GetControlText(HashField), DropHint); // typing itself reports nothing
        Leave();
        EXPECT_EQ(GetControlText(HashField), c.shown);
    }
}

TEST_F(InputAreaDigestTest, TheHintAndTheEmptyTextAreNeverDigested) {
    // Focus moves without typing: only the hint is there.
    Enter();
    Leave();
    Enter();
    EXPECT_EQ(GetControlText(HashField), DropHint);

    // Typed back to exactly the hint after something else was seen.
    TypeText("abc");
    Leave();
    SetControlText(HashField, "kept");
    TypeText(InputHint);
    Leave();
    EXPECT_EQ(GetControlText(HashField), "kept");

    TypeText("");
    Leave();
    EXPECT_EQ(GetControlText(HashField), "kept");
}

TEST_F(InputAreaDigestTest, AnUnchangedTextIsNotDigestedAgainUnderAnotherKind) {
    TypeText("abc");
    Leave();
    ASSERT_EQ(GetControlText(HashField), Md5OfAbc);

    ChooseOption(Sha1Option);
    for (int i = 0; i < 3; ++i) {
        Enter();
        Leave();
    }
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);

    // A new text takes the kind selected now.
    TypeText("abd");
    Leave();
    EXPECT_EQ(GetControlText(HashField), "CB4CC28DF0FDBE0ECF9D9662E294B118092A5735");
}

TEST_F(InputAreaDigestTest, ClearingThenTypingTheSameTextDigestsItAgain) {
    TypeText("abc");
    Leave();
    ChooseOption(Sha1Option);
    sim::Click(ClearButton);
    RunPendingEvents();
    ASSERT_EQ(GetControlText(HashField), "");

    // The empty text is seen and skipped; the field stays empty, no hint returns.
    Enter();
    Leave();
    EXPECT_EQ(GetControlText(HashField), "");
    EXPECT_EQ(GetControlText(InputArea), "");

    TypeText("abc");
    Leave();
    EXPECT_EQ(GetControlText(HashField), Sha1OfAbc);
}

TEST_F(InputAreaDigestTest, AFileDescriptionIsNotTypedTextUntilTheUserEditsIt) {
    const std::string file = folder.Write("abc.txt", "abc");
    TypeText("abc");
    // The focus stays in the box while the file is dropped and digested.
    DropNow({file});
    ASSERT_TRUE(sim::WaitUntil([] { return GetControlText(HashField) == Md5OfAbc; }));
    const std::string description = GetControlText(InputArea);
    ASSERT_EQ(description.rfind(file + "\r\n", 0), 0u);

    // The window deactivated and activated again: the box loses and regains the focus.
    Leave();
    Enter();
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
    Leave();
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);

    // One character typed into the description makes it the user's text.
    const std::string edited = description + "x";
    TypeText(edited);
    Leave();
    EXPECT_EQ(GetControlText(HashField), DigestOfBytes(DigestKind::Md5, edited));
}

} // namespace
