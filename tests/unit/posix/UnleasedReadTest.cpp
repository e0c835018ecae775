// Files read without a lease (another user's, read by a thread with an ordinary user's rights and
// no capabilities): no writer is held back, so writes meanwhile must end the digest with the
// failure result, also a write that was under way before the first status was taken; and the
// watches that see them must not outlive their digests.

#include "compute/DigestEngine.h"
#include "seam/ReadOnlyFile.h"

#include "support/FileAccess.h"
#include "support/KnownDigests.h"
#include "support/RandomBytes.h"
#include "support/TempFolder.h"
#include "support/posix/AsOrdinaryUser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <linux/userfaultfd.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace support;

class UnleasedReadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root: files of another user, and kernel faults on userfaultfd";
        ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    }
    // A file of root's that the reader may read but not lease.
    std::string Theirs(const std::string& name, const std::string& bytes) const {
        const std::string path = folder.Write(name, bytes);
        EXPECT_EQ(chmod(path.c_str(), 0644), 0);
        return path;
    }
    TempFolder folder;
};

std::string ReadToTheEnd(ReadOnlyFile& file) {
    std::string read;
    unsigned char block[4096];
    for (std::size_t got = file.Read(block, sizeof block); got != 0 && got != ReadOnlyFile::Failed;
         got = file.Read(block, sizeof block))
        read.append(reinterpret_cast<const char*>(block), got);
    return read;
}

// A pwrite of two pages whose second source page is not there yet: the kernel sets the file's
// times, copies the first page and then waits in the copy until Release serves the second page
// through userfaultfd.
class HeldWrite {
  public:
    HeldWrite(const std::string& path, const std::string& bytes) : page_(bytes.size() / 2) {
        faults_ = static_cast<int>(syscall(SYS_userfaultfd, O_CLOEXEC | O_NONBLOCK));
        uffdio_api api{UFFD_API, 0, {}};
        if (faults_ < 0 || ioctl(faults_, UFFDIO_API, &api) != 0)
            return;
        void* region =
            mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            return;
        source_ = static_cast<char*>(region);
        bytes.copy(source_, page_);
        second_ = bytes.substr(page_);
        uffdio_register missing{{reinterpret_cast<unsigned long>(source_) + page_, page_},
                                UFFDIO_REGISTER_MODE_MISSING,
                                0};
        fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0 || ioctl(faults_, UFFDIO_REGISTER, &missing) != 0)
            return;
        writer_ = std::thread([this] { wrote_ = pwrite(fd_, source_, 2 * page_, 0); });
    }
    ~HeldWrite() {
        Release();
        if (writer_.joinable())
            writer_.join();
        if (fd_ >= 0)
            close(fd_);
        if (source_ != nullptr)
            munmap(source_, 2 * page_);
        if (faults_ >= 0)
            close(faults_);
    }
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;

    // True once the write waits for its second page.
    bool Held() {
        pollfd fault{faults_, POLLIN, 0};
        uffd_msg message{};
        return writer_.joinable() && poll(&fault, 1, 10000) == 1 &&
               read(faults_, &message, sizeof message) == sizeof message &&
               message.event == UFFD_EVENT_PAGEFAULT;
    }
    // Serves the page; the write goes on to its end. What the write gave back.
    ssize_t Release() {
        if (!writer_.joinable())
            return wrote_;
        uffdio_copy copy{reinterpret_cast<unsigned long>(source_) + page_,
                         reinterpret_cast<unsigned long>(second_.data()), page_, 0, 0};
        ioctl(faults_, UFFDIO_COPY, &copy);
        writer_.join();
        return wrote_;
    }

  private:
    std::size_t page_;
    int faults_ = -1;
    int fd_ = -1;
    char* source_ = nullptr;
    std::string second_;
    std::thread writer_;
    ssize_t wrote_ = -1;
};

// The times of a write are set when it begins: taken as the first status, they are there still
// when it ends, and the status guard alone would pass a mix of old and new bytes.
TEST_F(UnleasedReadTest, WriteUnderWayWhenTheFirstStatusIsTakenIsSeenWhenItEnds) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::string before = RandomBytes(2 * page, 31);
    const std::string after = RandomBytes(2 * page, 32);
    const std::string path = Theirs("theirs.bin", before);
    HeldWrite write(path, after);
    ASSERT_TRUE(write.Held()) << "no write held in its copy (userfaultfd)";
    AsOrdinaryUser user;
    ASSERT_TRUE(user.Active());
    ReadOnlyFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(ReadToTheEnd(file), after.substr(0, page) + before.substr(page))
        << "the bytes read are not those of a write held half-way";
    EXPECT_EQ(write.Release(), static_cast<ssize_t>(2 * page));
    EXPECT_FALSE(file.Intact());
}

// Another user's program rewrites the file whole, again and again: every digest shows the file as
// it was before or after a rewrite, or the failure result; never a mix.
TEST_F(UnleasedReadTest, FileRewrittenAgainAndAgainNeverGivesADigestOfBytesItNeverHeld) {
    const std::string versions[] = {RandomBytes(256 << 10, 33), RandomBytes(256 << 10, 34)};
    const std::string path = Theirs("rewritten.bin", versions[0]);
    std::atomic<long> rewrites = 0;
    // Asked to stop and joined however the test ends.
    std::jthread writer([&](std::stop_token stopping) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        for (long i = 0; fd >= 0 && !stopping.stop_requested(); ++i) {
            const std::string& bytes = versions[i % 2];
            if (pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size()))
                ++rewrites;
        }
        close(fd);
    });
    {
        AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        for (DigestKind kind : AllDigestKinds) {
            const std::string allowed[] = {UnopenedText(kind), DigestOfBytes(kind, versions[0]),
                                           DigestOfBytes(kind, versions[1])};
            int shown = 0;
            for (int i = 0; i < 200; ++i) {
                const std::string digest = DigestOfFile(kind, path);
                EXPECT_NE(std::ranges::find(allowed, digest), std::end(allowed))
                    << "kind " << static_cast<int>(kind) << ", digest " << i << ": " << digest;
                shown += digest != allowed[0];
            }
            std::printf("kind %d: %d of 200 digests shown\n", static_cast<int>(kind), shown);
        }
    }
    writer.request_stop();
    writer.join();
    EXPECT_GT(rewrites, 0);
}

// The inotify descriptor and its watches, read from /proc: how many watches it holds, or -1 when
// the process has none.
int InotifyWatches() {
    for (const std::string& fd : Listing("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink("/proc/self/fd/" + fd, error) != "anon_inode:inotify")
            continue;
        const std::string info = ReadBytes("/proc/self/fdinfo/" + fd).value_or("");
        int watches = 0;
        for (std::size_t at = info.find("inotify wd:"); at != std::string::npos;
             at = info.find("inotify wd:", at + 1))
            ++watches;
        return watches;
    }
    return -1;
}

// One digest stays open while a thousand others of the same file and of others come and go: the
// watch they share stays for it, and nothing else is left.
TEST_F(UnleasedReadTest, ThousandDigestsLeaveNoThreadNorWatchBehind) {
    const std::string shared = Theirs("shared.bin", RandomBytes(5000, 35));
    const std::string other = Theirs("other.bin", RandomBytes(70000, 36));
    const auto threadsBefore = Listing("/proc/self/task");
    const auto fdsBefore = Listing("/proc/self/fd");
    std::optional<ReadOnlyFile> held;
    {
        AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        ASSERT_TRUE(held.emplace().Open(shared));
        EXPECT_EQ(InotifyWatches(), 1);
        for (int i = 0; i < 1000; ++i) {
            const DigestKind kind = AllDigestKinds[i % 4];
            EXPECT_NE(DigestOfFile(kind, i % 3 == 0 ? other : shared), UnopenedText(kind)) << i;
        }
    }
    EXPECT_EQ(Listing("/proc/self/task"), threadsBefore);
    EXPECT_EQ(InotifyWatches(), 1) << "a digest's watch was left behind, or the held one lost";
    WriteBytes(other, "another file changed");
    EXPECT_TRUE(held->Intact());
    const int fd = open(shared.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    EXPECT_EQ(write(fd, "x", 1), 1);
    close(fd);
    EXPECT_FALSE(held->Intact()) << "the shared watch no longer sees writes";
    held.reset();
    EXPECT_EQ(InotifyWatches(), -1);
    EXPECT_EQ(Listing("/proc/self/fd"), fdsBefore);
}

// More events than the kernel queues for the program's one inotify instance: those lost may have
// been any digest's, so every digest watching then is told its file may have changed.
TEST_F(UnleasedReadTest, LostEventsCountAsWritesForEveryWatchedFile) {
    const int queued = std::stoi(ReadBytes("/proc/sys/fs/inotify/max_queued_events").value());
    if (queued > (1 << 20))
        GTEST_SKIP() << "a queue of " << queued << " events is too long to fill here";
    const std::string written[] = {Theirs("one.bin", "1"), Theirs("two.bin", "2")};
    const std::string calm = Theirs("calm.bin", RandomBytes(5000, 37));
    ReadOnlyFile files[3];
    {
        AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        ASSERT_TRUE(files[0].Open(written[0]) && files[1].Open(written[1]) && files[2].Open(calm));
    }
    // Events of one file in a row would be merged into one: the two files take turns.
    const int fds[] = {open(written[0].c_str(), O_WRONLY | O_CLOEXEC),
                       open(written[1].c_str(), O_WRONLY | O_CLOEXEC)};
    for (int i = 0; i <= queued; ++i)
        ASSERT_EQ(pwrite(fds[i % 2], "x", 1, 0), 1);
    close(fds[0]);
    close(fds[1]);
    EXPECT_FALSE(files[2].Intact()) << "events were lost, and the calm file's digest passed";
}

} // namespace
