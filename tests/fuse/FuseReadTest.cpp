// The engine over the tests' own file system: reads that fail with EIO, and files that change
// under the reader where no local writer breaks a lease, as on a network or user-space mount.

#include "TestFileSystem.h"
#include "TestMount.h"

#include "compute/DigestEngine.h"

#include "support/KnownDigests.h"
#include "support/posix/HoldingProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using namespace support;

using FuseReadTest = MountedSuite;

// A read that does not come back fails the suite instead of hanging it; the mount goes with the
// server, which ends with this process.
std::string DigestWithinDeadline(DigestKind kind, const std::string& path) {
    auto digest = std::async(std::launch::async, DigestOfFile, kind, path);
    if (digest.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "digest of " << path << " did not return";
        std::fflush(stdout);
        std::_Exit(1);
    }
    return digest.get();
}

TEST_F(FuseReadTest, FileServedWholeGivesItsDigest) {
    const std::string content = testfs::Content();
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestWithinDeadline(kind, Mount() / "whole.bin"), DigestOfBytes(kind, content))
            << "kind " << static_cast<int>(kind);
}

TEST_F(FuseReadTest, ReadFailingInTheMiddleGivesTheFailureResult) {
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestWithinDeadline(kind, Mount() / "fails.bin"), UnopenedText(kind))
            << "kind " << static_cast<int>(kind);
}

// What a writer on another host leaves behind, seen only in the file's status.
TEST_F(FuseReadTest, FileChangedUnderTheReaderGivesTheFailureResult) {
    for (const char* name : {"grows.bin", "rewritten.bin", "rechanged.bin"})
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestWithinDeadline(kind, Mount() / name), UnopenedText(kind))
                << name << ", kind " << static_cast<int>(kind);
}

// FUSE takes the kernel's own leases: a local program that holds the file open for writing (a
// download paused half-way) is a writer, as on a local disk.
TEST_F(FuseReadTest, FileHeldOpenForWritingByALocalProgramGivesTheFailureResult) {
    const std::string path = Mount() / "whole.bin";
    {
        HoldingProcess writer(path, O_WRONLY);
        ASSERT_TRUE(writer.Holding());
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestWithinDeadline(kind, path), UnopenedText(kind))
                << "kind " << static_cast<int>(kind);
    }
    const std::pair<DigestKind, std::string> hashlib[] = {
        {DigestKind::Md5, testfs::ContentMd5},
        {DigestKind::Sha1, testfs::ContentSha1},
        {DigestKind::Crc32, testfs::ContentCrc32},
        {DigestKind::Sha256, testfs::ContentSha256},
    };
    for (const auto& [kind, digest] : hashlib)
        EXPECT_EQ(DigestWithinDeadline(kind, path), digest) << "kind " << static_cast<int>(kind);
}

} // namespace
