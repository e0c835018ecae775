/*
 * Runs the save-report cases again on the shared SimFixture and support helpers, which supply the
 * folder, ShowInFields, Listing, ReadBytes, WriteBytes and AbcReport. Expected texts come from the
 * program's own caption and dialog constants rather than spelled-out bytes. File names are capped
 * by LongestName instead of NAME_MAX, and paths that carry non-ASCII bytes go through Utf8FromPath
 * and PathFromUtf8.
 */
#include "actions/SaveReport.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "support/FileAccess.h"
#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"
#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The longest file name both systems take: 255 bytes on Linux, 255 UTF-16 units on NTFS.
constexpr std::size_t LongestName = 255;

using namespace support;

class SaveReportTest : public SimFixture {
  protected:
    // Base classes are built before members, so the fixture's folder already exists when this is
    // initialised.
    const fs::path dir = folder.Path();
};

// With HashField left at DropHint, no dialog opens and the folder stays empty.
TEST_F(SaveReportTest, NoDialogWhileHashFieldShowsDropHint) {
    SetControlText(InputArea, "abc");
    sim::ScriptSaveDialog({(dir / "report").string(), 0});
    SaveReport();
    EXPECT_TRUE(sim::SaveDialogs().empty());
    EXPECT_TRUE(Listing(dir).empty());
}

TEST_F(SaveReportTest, DialogHasTitleAndBothFilters) {
    ShowInFields("abc", Md5OfAbc);
    SaveReport(); // unscripted: cancelled
    const auto dialogs = sim::SaveDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].title, SaveDialogTitle);
    // Description and pattern alternate in the filter text, as the dialog lists them.
    ASSERT_EQ(dialogs[0].filters.size(), 2u);
    EXPECT_EQ(dialogs[0].filters[0].second, "*.txt");
    EXPECT_EQ(dialogs[0].filters[1].second, "*.*");
    // Rejoining the pairs with | must rebuild SaveFilterText exactly, as
    // description|*.txt|description|*.*.
    std::string joined;
    for (const auto& [description, pattern] : dialogs[0].filters)
        joined += (joined.empty() ? "" : "|") + description + "|" + pattern;
    EXPECT_EQ(joined, SaveFilterText);
    EXPECT_TRUE(Listing(dir).empty());
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(SaveReportTest, TextFilterAlwaysAppendsItsSuffix) {
    struct Case {
        std::string typed;
        int filterIndex;
        std::string written;
    };
    // 251 characters plus .txt make exactly LongestName, the longest name that is still written.
    const std::string longest(LongestName - 4, 'n');
    const Case cases[] = {
        {"report", 0, "report.txt"},
        {"report.txt", 0, "report.txt.txt"},
        {"report.TXT", 0, "report.TXT.txt"},
        {"report", 1, "report"},
        {"report.txt", 1, "report.txt"},
        {"report.log", 1, "report.log"},
        {longest, 0, longest + ".txt"},
        {Utf8(u8"报告"), 0, Utf8(u8"报告.txt")}, // the path's bytes pass through
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " / " + std::to_string(c.filterIndex));
        // A folder per case: names that differ in case alone are one name on some systems.
        const std::string sub = Utf8FromPath(dir / std::to_string(folder++));
        fs::create_directories(PathFromUtf8(sub));
        ShowInFields("abc", Md5OfAbc);
        // The answer path is joined as UTF-8 text with /, so the typed bytes reach SaveReport
        // exactly as given.
        sim::ScriptSaveDialog({sub + "/" + c.typed, c.filterIndex});
        SaveReport();
        EXPECT_EQ(Listing(PathFromUtf8(sub)), std::set<std::string>{c.written});
        EXPECT_EQ(ReadBytes(PathFromUtf8(sub + "/" + c.written)), AbcReport());
    }
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(SaveReportTest, PathLongerThanTheOldBufferIsWritten) {
    fs::path deep = dir;
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    fs::create_directories(deep);
    ShowInFields("", "");
    sim::ScriptSaveDialog({(deep / "r").string(), 0});
    SaveReport();
    // Empty fields give StringSourceCaption and CRLF only.
    EXPECT_EQ(ReadBytes(deep / "r.txt"), std::string(StringSourceCaption) + "\r\n");
}

TEST_F(SaveReportTest, PickedOldTxtUnderTextFilterLeavesItAlone) {
    WriteBytes(dir / "old.txt", "old content");
    ShowInFields("abc", Md5OfAbc);
    sim::ScriptSaveDialog({(dir / "old.txt").string(), 0});
    SaveReport();
    EXPECT_EQ(ReadBytes(dir / "old.txt"), "old content");
    EXPECT_EQ(ReadBytes(dir / "old.txt.txt"), AbcReport());
}

// The old 5000 bytes must be gone entirely, and no question is asked before replacing them.
TEST_F(SaveReportTest, ExistingFileIsReplacedWithoutQuestion) {
    WriteBytes(dir / "old.dat", std::string(5000, 'x'));
    ShowInFields("abc", Md5OfAbc);
    sim::ScriptSaveDialog({(dir / "old.dat").string(), 1});
    SaveReport();
    EXPECT_EQ(ReadBytes(dir / "old.dat"), AbcReport());
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(SaveReportTest, CancelWritesNothingAfterAnEarlierSave) {
    ShowInFields("abc", Md5OfAbc);
    sim::ScriptSaveDialog({(dir / "first").string(), 0});
    SaveReport();
    ASSERT_EQ(ReadBytes(dir / "first.txt"), AbcReport());

    ShowInFields("other", Sha1OfAbc);
    sim::ScriptSaveDialog({"", -1});
    SaveReport();
    EXPECT_EQ(sim::SaveDialogs().size(), 2u);
    EXPECT_EQ(Listing(dir), std::set<std::string>{"first.txt"});
    EXPECT_EQ(ReadBytes(dir / "first.txt"), AbcReport());
}

TEST_F(SaveReportTest, TextsAreReadAgainAfterTheDialog) {
    // A file digest finishes while the dialog is open.
    const std::string fileInfo = FileDescription("/tmp/a.bin", "3", "", "\r\n");
    ShowInFields("abc", Md5OfAbc);
    const fs::path target = dir / "late";
    // Both fields change while the dialog is open. The report must carry FileSourceCaption,
    // fileInfo and the SHA1 text, not the abc digest shown before.
    sim::ScriptSaveDialog([&] {
        ShowInFields(fileInfo, Sha1OfAbc);
        return SaveDialogAnswer{target.string(), 1};
    });
    SaveReport();
    EXPECT_EQ(ReadBytes(target), std::string(FileSourceCaption) + fileInfo + "\r\n" +
                                     std::string(Sha1Caption) + Sha1OfAbc);
}

TEST_F(SaveReportTest, TargetsThatCannotBeWrittenChangeNothing) {
    fs::create_directory(dir / "folder");
    fs::create_directory(dir / "dir.txt");
    struct Case {
        const char* what;
        std::string path;
        int filterIndex;
    };
    // The last path is LongestName - 3 bytes long, so adding .txt goes one byte over LongestName.
    const Case cases[] = {
        {"a directory", (dir / "folder").string(), 1},
        {"a directory once suffixed", (dir / "dir").string(), 0},
        {"under a missing folder", (dir / "missing" / "r").string(), 1},
        {"too long once suffixed", (dir / std::string(LongestName - 3, 'n')).string(), 0},
    };
    ShowInFields("abc", Md5OfAbc);
    const auto before = Listing(dir);
    // An unchanged count shows that SaveReport wrote no field while failing.
    const auto writes = sim::TextWrites().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::ScriptSaveDialog({c.path, c.filterIndex});
        SaveReport();
        EXPECT_EQ(Listing(dir), before);
        EXPECT_TRUE(fs::is_empty(dir / "folder"));
        EXPECT_TRUE(fs::is_empty(dir / "dir.txt"));
    }
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(sim::TextWrites().size(), writes);
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

} // namespace
