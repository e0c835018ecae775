// Files of the tests' own file system (a FUSE mount on the Linux host, reached through Wine's Z:
// drive): a read that fails with EIO at a chosen place, files that change under the reader as a
// writer on a file server's own disk changes them, past the share's sharing rules, names that end
// in a dot or a space beside the name without it, symbolic links made on the Linux side, and
// report saves onto a disk that fills up or a stick pulled. Run by mounted_files.sh, which mounts
// it and names the folder in VELORIN_TEST_MOUNT; the main run of the suite leaves these out.

#include "compute/DigestEngine.h"
#include "seam/FileLookup.h"
#include "seam/ReportFile.h"

#include "../../fuse/TestFileSystem.h"
#include "support/FileAccess.h"
#include "support/KnownDigests.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

using namespace support;

class WindowsMountedFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* folder = std::getenv("VELORIN_TEST_MOUNT");
        if (folder == nullptr || *folder == '\0') {
            std::fprintf(stderr, "\n*** MOUNTED FILE TESTS NOT RUN: no VELORIN_TEST_MOUNT ***\n\n");
            GTEST_SKIP() << "no VELORIN_TEST_MOUNT";
        }
        mount = folder;
    }
    std::string mount;
};

TEST_F(WindowsMountedFiles, ReadFailingInTheMiddleGivesTheFailureResult) {
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestOfFile(kind, mount + "\\fails.bin"), UnopenedText(kind))
            << "kind " << static_cast<int>(kind);
}

TEST_F(WindowsMountedFiles, FileServedWholeGivesItsDigest) {
    const std::string content = testfs::Content();
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestOfFile(kind, mount + "\\whole.bin"), DigestOfBytes(kind, content))
            << "kind " << static_cast<int>(kind);
}

// Only the size and times the server reports tell of such a writer.
TEST_F(WindowsMountedFiles, FileChangedUnderTheReaderGivesTheFailureResult) {
    for (const char* name : {"grows.bin", "rewritten.bin", "rechanged.bin"})
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, mount + "\\" + name), UnopenedText(kind))
                << name << ", kind " << static_cast<int>(kind);
}

const std::string Earlier = "an earlier report..."; // 20 bytes

TEST_F(WindowsMountedFiles, FailingSaveLeavesTheEarlierReportAndNothingBeside) {
    for (const char* folder : {testfs::FullFolder, testfs::PulledFolder}) {
        const std::string path = mount + "\\" + folder + "\\failing.txt";
        WriteBytes(PathFromUtf8(path), Earlier);
        ASSERT_EQ(ReadBytes(PathFromUtf8(path)), Earlier) << folder;
        EXPECT_FALSE(WriteReportFile(path, std::string(4 * testfs::FullCapacity, 'r'))) << folder;
        EXPECT_EQ(ReadBytes(PathFromUtf8(path)), Earlier) << folder;
        EXPECT_EQ(Listing(PathFromUtf8(mount + "\\" + folder)),
                  std::set<std::string>{"failing.txt"})
            << folder;
    }
}

// The same disk takes a report that fits: what failed above was the disk, not the way of saving.
TEST_F(WindowsMountedFiles, ReportThatFitsReplacesTheEarlierOne) {
    const std::string path = mount + "\\" + testfs::FullFolder + "\\fits.txt";
    WriteBytes(PathFromUtf8(path), Earlier);
    EXPECT_TRUE(WriteReportFile(path, "the new report"));
    EXPECT_EQ(ReadBytes(PathFromUtf8(path)), "the new report");
}

std::string PublishedDigest(DigestKind kind, const testfs::SmallFile& file) {
    switch (kind) {
    case DigestKind::Md5:
        return file.md5;
    case DigestKind::Sha1:
        return file.sha1;
    case DigestKind::Crc32:
        return file.crc32;
    case DigestKind::Sha256:
        return file.sha256;
    }
    return {};
}

// data, "data." and "data " are three files: each name is described and read as itself.
TEST_F(WindowsMountedFiles, NameEndingInDotOrSpaceIsThatFileAndNoOther) {
    for (const testfs::SmallFile& file : testfs::SmallFiles) {
        const std::string path = mount + "\\" + file.name;
        SCOPED_TRACE("[" + path + "]");
        EXPECT_EQ(QueryFileSize(path), static_cast<std::int64_t>(std::strlen(file.content)));
        EXPECT_EQ(QueryCreationDate(path), (LocalDateTime{2020, 1, 2, 11, 4, 5}));
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), PublishedDigest(kind, file))
                << "kind " << static_cast<int>(kind);
    }
    // Names Windows would make whole.bin of: nothing there, so refused as any missing file.
    for (const char* name : {"whole.bin.", "whole.bin ", "whole.bin. .", "data.."}) {
        const std::string path = mount + "\\" + name;
        SCOPED_TRACE("[" + path + "]");
        EXPECT_EQ(QueryFileSize(path), -1);
        EXPECT_EQ(QueryCreationDate(path), ZeroDate);
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), UnopenedText(kind))
                << "kind " << static_cast<int>(kind);
    }
}

// A link's own entry (the length of its target's name, its own times) would describe a file that
// is not the one read.
TEST_F(WindowsMountedFiles, SymbolicLinkIsDescribedByTheFileItLeadsTo) {
    const std::string link = mount + "\\link.bin";
    EXPECT_EQ(QueryFileSize(link), static_cast<std::int64_t>(testfs::Size));
    // Wine gives the modification time as the creation time: whole.bin's, in Shanghai.
    EXPECT_EQ(QueryCreationDate(link), (LocalDateTime{2020, 1, 2, 11, 4, 5}));
    const std::string published[] = {testfs::ContentMd5, testfs::ContentSha1, testfs::ContentCrc32,
                                     testfs::ContentSha256};
    for (std::size_t i = 0; i < std::size(AllDigestKinds); ++i)
        EXPECT_EQ(DigestOfFile(AllDigestKinds[i], link), published[i]) << "kind " << i;

    const std::string nowhere = mount + "\\nowhere.bin";
    EXPECT_EQ(QueryFileSize(nowhere), -1);
    EXPECT_EQ(QueryCreationDate(nowhere), ZeroDate);
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestOfFile(kind, nowhere), UnopenedText(kind))
            << "kind " << static_cast<int>(kind);
}

} // namespace
