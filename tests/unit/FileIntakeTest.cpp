/*
 * Drives the file intake through the simulated window: a drop or an open-dialog pick writes one
 * description to InputArea, then HashField gets BusyNotice followed by the digest of the selected
 * kind, and CurrentFilePathCopy keeps the path. Drops that are not exactly one regular file are
 * refused. Other tests cover a long path, a cancelled dialog and a typed name of a missing file.
 * Each table-driven test resets the sim between cases, so the write lists hold only that case.
 */
#include "actions/FileIntake.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"
#include "seam/FileLookup.h"

#include "support/AgedFile.h"
#include "support/DropRefusal.h"
#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace support;

using FileIntake = SimFixture;

TEST_F(FileIntake, ADroppedFileIsDescribedThenDigestedWithTheSelectedKind) {
    // WriteAged gives the path and the creation-date text the description must show.
    const AgedFile abc = WriteAged(folder, "abc.txt", "abc");
    const AgedFile empty = WriteAged(folder, "empty.bin", "");
    const struct {
        AgedFile file;
        int option;
        std::string_view size;
        std::string_view digest;
    } cases[] = {
        {abc, Md5Option, "3", Md5OfAbc},     {abc, Sha1Option, "3", Sha1OfAbc},
        {abc, Crc32Option, "3", Crc32OfAbc}, {abc, Sha256Option, "3", Sha256OfAbc},
        {empty, Md5Option, "0", Md5OfEmpty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.path + " " + std::to_string(c.option));
        // Without the reset, WritesTo would still hold the previous case's writes and the vector
        // comparisons would fail.
        sim::Reset();
        SelectOption(c.option);
        const DropHandle drop = DropNow({c.file.path});
        // The digest comes from a worker, so the test waits for both HashField writes: the busy
        // notice, then the digest.
        ASSERT_TRUE(WaitForWrites(HashField, 2));
        EXPECT_EQ(WritesTo(InputArea),
                  std::vector{FileDescription(c.file.path, c.size, c.file.created)});
        EXPECT_EQ(WritesTo(HashField),
                  (std::vector<std::string>{std::string(BusyNotice), std::string(c.digest)}));
        EXPECT_TRUE(sim::DropReleased(drop));
        EXPECT_EQ(CurrentFilePathCopy(), c.file.path);
    }
}

TEST_F(FileIntake, ADropThatIsNotOneRegularFileIsRefused) {
    const std::string a = folder.Write("a.txt", "abc");
    const std::string b = folder.Write("b.txt", "abc");
    // Two items whose joined names name a real file: a folder, then a file.
    const std::string dir = folder / "dir";
    // `other` is an absolute path, so dir + other reads as dir/<folder>/other.txt; lines below
    // create exactly that file.
    const std::string other = folder.Write("other.txt", "abc");
    std::filesystem::create_directories(dir + folder.Path());
    const std::string joinedTarget = dir + other;
    std::ofstream(joinedTarget) << "abc";
    // Confirms the joined name really is a 3-byte file, so the refusal in that case shows the two
    // items are not joined into one path.
    ASSERT_EQ(QueryFileSize(joinedTarget), 3);

    const struct {
        const char* what;
        std::vector<std::string> items;
    } cases[] = {
        {"two files", {a, b}},  {"two items that join into a file's name", {dir, other}},
        {"a folder", {dir}},    {"a folder with a trailing slash", {dir + "/"}},
        {"the root", {"/"}},    {"nothing there", {folder / "missing"}},
        {"no item at all", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectDropRefused(c.items);
    }
}

TEST_F(FileIntake, APathLongerThanTheOldLimitIsTakenWhole) {
    std::string deep = folder.Path();
    // Appends long names until the path passes 300 bytes, beyond 260.
    while (deep.size() < 300)
        deep += "/a-folder-name-long-enough-to-pass-two-hundred-and-sixty-bytes";
    std::filesystem::create_directories(deep);
    const std::string file = deep + "/abc.txt";
    // CreateAged runs the writer and returns the creation-date text of the file it made.
    const std::string created = CreateAged(file, [&] { std::ofstream(file) << "abc"; });

    DropNow({file});
    ASSERT_TRUE(WaitForWrites(HashField, 2));
    EXPECT_EQ(WritesTo(InputArea), std::vector{FileDescription(file, "3", created)});
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

TEST_F(FileIntake, AFilePickedInTheOpenDialogIsDigested) {
    const auto [file, created] = WriteAged(folder, "abc.txt", "abc");
    sim::ScriptOpenDialog(file);
    sim::Click(PickFileButton);
    RunPendingEvents();

    ASSERT_TRUE(WaitForWrites(HashField, 2));
    // The dialog is opened exactly once, with OpenDialogTitle as its title.
    EXPECT_EQ(sim::OpenDialogTitles(), std::vector{std::string(OpenDialogTitle)});
    EXPECT_EQ(WritesTo(InputArea), std::vector{FileDescription(file, "3", created)});
    EXPECT_EQ(WritesTo(HashField),
              (std::vector<std::string>{std::string(BusyNotice), std::string(Md5OfAbc)}));
    EXPECT_EQ(CurrentFilePathCopy(), file);
}

TEST_F(FileIntake, ACancelledDialogChangesNothingButForgetsThePath) {
    const std::string file = folder.Write("abc.txt", "abc");
    DropNow({file});
    ASSERT_TRUE(WaitForWrites(HashField, 2));
    const auto writesBefore = sim::TextWrites().size();
    const std::string inputBefore = GetControlText(InputArea);

    // An empty scripted answer stands for a cancelled dialog.
    sim::ScriptOpenDialog(std::string());
    // PickFileWorker is called directly, and the checks follow with no wait.
    PickFileWorker();

    EXPECT_EQ(sim::OpenDialogTitles().size(), 1u);
    // The path is emptied even though no text is written and both fields keep their earlier
    // content.
    EXPECT_EQ(CurrentFilePathCopy(), "");
    EXPECT_EQ(sim::TextWrites().size(), writesBefore);
    EXPECT_EQ(GetControlText(InputArea), inputBefore);
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

TEST_F(FileIntake, ATypedNameOfNoFileIsDescribedAsSuchAndGivesNoDigest) {
    const std::string typed = folder / "typed-but-missing.txt";
    const struct {
        int option;
        std::string_view digest;
    } cases[] = {{Md5Option, ""}, {Sha1Option, ""}, {Crc32Option, "00000000"}, {Sha256Option, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        sim::Reset();
        SelectOption(c.option);
        sim::ScriptOpenDialog(typed);
        PickFileWorker();
        // A missing file is described with size -1 and the zero date, as in the FileInfoText
        // cases.
        EXPECT_EQ(WritesTo(InputArea), std::vector{FileDescription(typed, "-1", ZeroDateText())});
        EXPECT_EQ(WritesTo(HashField),
                  (std::vector<std::string>{std::string(BusyNotice), std::string(c.digest)}));
        EXPECT_EQ(CurrentFilePathCopy(), typed);
    }
}

} // namespace
