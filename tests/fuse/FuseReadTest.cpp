// The engine over the tests' own file system: reads that fail with EIO, and files that change
// under the reader where no local writer breaks a lease, as on a network or user-space mount.

#include "TestFileSystem.h"

#include "compute/DigestEngine.h"

#include "support/KnownDigests.h"
#include "support/posix/HoldingProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using namespace support;

// The file system, mounted once for the suite in a fresh folder, unmounted after it.
class TestMount {
  public:
    TestMount() {
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "no usable /dev/fuse";
            return;
        }
        char folder[] = "/tmp/velorin-fuse-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            why_ = "no temporary folder";
            return;
        }
        mountPoint_ = folder;
        server_ = fork();
        if (server_ == 0) {
            execl(VELORIN_TEST_FS, VELORIN_TEST_FS, folder, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (!WaitForMount())
            why_ = "the test file system did not mount";
    }
    ~TestMount() {
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
        if (!mountPoint_.empty()) {
            umount2(mountPoint_.c_str(), MNT_DETACH); // left behind only if the server crashed
            rmdir(mountPoint_.c_str());
        }
    }
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    bool Mounted() const { return why_.empty(); }
    const std::string& WhyNot() const { return why_; }
    std::string operator/(const char* name) const { return mountPoint_ + "/" + name; }

  private:
    bool WaitForMount() {
        struct stat status {};
        for (int i = 0; i < 1000; ++i) {
            if (stat((mountPoint_ + "/whole.bin").c_str(), &status) == 0)
                return true;
            if (waitpid(server_, nullptr, WNOHANG) == server_) {
                server_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    std::string mountPoint_;
    std::string why_;
    pid_t server_ = -1;
};

TestMount* mount = nullptr;

class FuseReadTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { mount = new TestMount; }
    static void TearDownTestSuite() {
        delete mount;
        mount = nullptr;
    }
    void SetUp() override {
        if (!mount->Mounted()) {
            std::fprintf(stderr, "\n*** FUSE TESTS NOT RUN: %s ***\n\n", mount->WhyNot().c_str());
            GTEST_SKIP() << "FUSE tests not run: " << mount->WhyNot();
        }
    }
};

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
        EXPECT_EQ(DigestWithinDeadline(kind, *mount / "whole.bin"), DigestOfBytes(kind, content))
            << "kind " << static_cast<int>(kind);
}

TEST_F(FuseReadTest, ReadFailingInTheMiddleGivesTheFailureResult) {
    for (DigestKind kind : AllDigestKinds)
        EXPECT_EQ(DigestWithinDeadline(kind, *mount / "fails.bin"), UnopenedText(kind))
            << "kind " << static_cast<int>(kind);
}

// What a writer on another host leaves behind, seen only in the file's status.
TEST_F(FuseReadTest, FileChangedUnderTheReaderGivesTheFailureResult) {
    for (const char* name : {"grows.bin", "rewritten.bin", "rechanged.bin"})
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestWithinDeadline(kind, *mount / name), UnopenedText(kind))
                << name << ", kind " << static_cast<int>(kind);
}

// FUSE takes the kernel's own leases: a local program that holds the file open for writing (a
// download paused half-way) is a writer, as on a local disk.
TEST_F(FuseReadTest, FileHeldOpenForWritingByALocalProgramGivesTheFailureResult) {
    const std::string path = *mount / "whole.bin";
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
