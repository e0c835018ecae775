// Saves that meet what only a POSIX system has: the umask, FIFOs, /dev/full, file access as
// another user.

#include "actions/SaveReport.h"
#include "ground/ControlTable.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "support/FileAccess.h"
#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"
#include "support/posix/AsOrdinaryUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace support;

// Tests drive SaveReport through scripted save dialogs, then check the folder listing, the file
// bytes and modes, and the message boxes the sim recorded.
class SaveReportPosixTest : public SimFixture {
  protected:
    // Base setup runs first; afterwards dir's mode becomes 0711, so other users may enter it but
    // neither list nor write it.
    void SetUp() override {
        SimFixture::SetUp();
        // Lets an ordinary user reach the files beneath.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    // Set when the fixture is built, from the base's folder, before any SetUp runs.
    const fs::path dir = folder.Path();
};

TEST_F(SaveReportPosixTest, NameBytesOfAnotherEncodingPassThrough) {
    const std::string gbkName = "\xB1\xA8\xB8\xE6"; // not UTF-8, as archives from Windows leave
    ShowInFields("abc", Md5OfAbc);
    // With 0 as the second field the test expects .txt added to the name; with 1, as below, the
    // path is checked exactly as given.
    sim::ScriptSaveDialog({(dir / gbkName).string(), 0});
    SaveReport();
    // The name's bytes must come back unchanged, with no re-encoding.
    EXPECT_EQ(Listing(dir), std::set<std::string>{gbkName + ".txt"});
    EXPECT_EQ(ReadBytes(dir / (gbkName + ".txt")), AbcReport());
}

TEST_F(SaveReportPosixTest, NewFileTakesItsModeFromTheUmask) {
    ShowInFields("abc", Md5OfAbc);
    struct UmaskGuard {
        // umask(0) only saves the old mask; the destructor restores it even when an ASSERT leaves
        // the test early.
        mode_t saved = umask(0);
        ~UmaskGuard() { umask(saved); }
    } guard;
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
        umask(mask);
        const fs::path target = dir / ("m" + std::to_string(mask));
        sim::ScriptSaveDialog({target.string(), 1});
        SaveReport();
        struct stat info {};
        ASSERT_EQ(stat(target.c_str(), &info), 0);
        // Mask 022 gives 0666 & ~022 = 0644, 077 gives 0600, 0 gives 0666; execute bits are never
        // expected.
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
}

TEST_F(SaveReportPosixTest, FailingWriteEndsTheSaveQuietly) {
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    ShowInFields("abc", Md5OfAbc);
    sim::ScriptSaveDialog({"/dev/full", 1}); // every write fails with ENOSPC
    SaveReport();
    // Quiet means no message box, and the hash field still shows the digest from before the save.
    EXPECT_TRUE(sim::MessageBoxes().empty());
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

TEST_F(SaveReportPosixTest, FifoWithoutReaderIsRefusedAtOnce) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ShowInFields("abc", Md5OfAbc);
    sim::ScriptSaveDialog({fifo.string(), 1});
    // Run on another thread, so a save blocked on the FIFO shows as a timeout instead of hanging
    // the test.
    auto save = std::async(std::launch::async, SaveReport);
    if (save.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked open go so the test can end, then fail.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        // The reader stays open until the save has returned, so the open it unblocks can finish.
        save.wait();
        close(reader);
        FAIL() << "the save waited for a reader";
    }
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

TEST_F(SaveReportPosixTest, ReadOnlyFileAndFolderAreLeftAsTheyWere) {
    const fs::path readOnly = dir / "kept.txt";
    WriteBytes(readOnly, "kept");
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path closed = dir / "closed";
    fs::create_directory(closed);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);

    ShowInFields("abc", Md5OfAbc);
    sim::ScriptSaveDialog({readOnly.string(), 1});
    // The two answers are queued in order; each SaveReport call below takes one.
    sim::ScriptSaveDialog({(closed / "r").string(), 0});
    {
        AsOrdinaryUser user;
        if (!user.Active())
            GTEST_SKIP() << "cannot drop file access rights here";
        SaveReport();
        SaveReport();
    }
    EXPECT_EQ(ReadBytes(readOnly), "kept");
    // The folder is 0555, so the ordinary user can create no entry in it.
    EXPECT_TRUE(fs::is_empty(closed));
    EXPECT_EQ(sim::SaveDialogs().size(), 2u);
    EXPECT_TRUE(sim::MessageBoxes().empty());
}

} // namespace
