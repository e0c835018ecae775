// Writing a report onto a FIFO or a device: the caller, the window's own thread, never waits for
// the reader, and a reader that takes its time still gets every byte. Replacing a file: a save
// that fails part-way leaves the earlier file as it was, and the file replaced keeps what it was
// (mode, owner, its links, the symbolic links to it).

#include "seam/ReportFile.h"

#include "support/FileAccess.h"
#include "support/TempFolder.h"
#include "support/posix/AsOrdinaryUser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using support::Listing;
using support::ReadBytes;
using support::WriteBytes;

const std::string Earlier = "an earlier report..."; // 20 bytes

// Far more than a pipe holds.
std::string LargeReport() {
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

std::string ReadToEnd(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string all;
    char buffer[65536];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        all.append(buffer, static_cast<std::size_t>(got));
    return all;
}

// True once no descriptor of this process names the file any more.
bool WaitUntilClosed(const std::string& path) {
    for (int tries = 0; tries < 1000; ++tries) {
        bool open = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ignored;
            open = open || std::filesystem::read_symlink(entry.path(), ignored) == path;
        }
        if (!open)
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

class ReportFileTest : public ::testing::Test {
  protected:
    support::TempFolder folder_;
};

TEST_F(ReportFileTest, SlowFifoReaderNeitherHoldsUpTheCallerNorLosesBytes) {
    const std::string fifo = folder_ / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string report = LargeReport();

    auto save = std::async(std::launch::async, [&] { return WriteReportFile(fifo, report); });
    if (save.wait_for(10s) != std::future_status::ready) {
        const std::string drained = ReadToEnd(reader); // lets the blocked write end
        close(reader);
        FAIL() << "the caller waited for the reader";
    }
    EXPECT_TRUE(save.get());
    EXPECT_EQ(ReadToEnd(reader), report);
    close(reader);
}

TEST_F(ReportFileTest, FifoReaderLeavingHalfWayDoesNotEndTheProgram) {
    const std::string fifo = folder_ / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteReportFile(fifo, LargeReport()));
    char some[100];
    while (read(reader, some, sizeof some) <= 0)
        std::this_thread::sleep_for(1ms);
    close(reader);
    // Without the pipe signal held off, the write that follows would end this process.
    EXPECT_TRUE(WaitUntilClosed(fifo));
}

TEST_F(ReportFileTest, RegularFileIsWrittenBeforeTheCallReturns) {
    const std::string path = folder_ / "report.txt";
    const std::string report = LargeReport();
    ASSERT_TRUE(WriteReportFile(path, report));
    std::ifstream written(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), report);
}

// A tmpfs of four pages, mounted over a folder of the test's own and unmounted with it.
class SmallDisk {
  public:
    explicit SmallDisk(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directory(folder_);
        mounted_ = mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=16k,mode=0755") == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }

  private:
    std::string folder_;
    bool mounted_ = false;
};

TEST_F(ReportFileTest, DiskFillingUpPartWayLeavesTheEarlierReportAndNothingBeside) {
    const std::string disk = folder_ / "small";
    const SmallDisk small(disk);
    if (!small.Mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string path = disk + "/report.txt";
    WriteBytes(path, Earlier);
    EXPECT_FALSE(WriteReportFile(path, std::string(20000, 'r')));
    EXPECT_EQ(ReadBytes(path), Earlier);
    EXPECT_EQ(Listing(disk), std::set<std::string>{"report.txt"});
}

TEST_F(ReportFileTest, ReplacedFileKeepsItsModeAndOwner) {
    struct UmaskGuard {
        mode_t saved = umask(022);
        ~UmaskGuard() { umask(saved); }
    } guard;
    const bool root = geteuid() == 0;
    // Owned by another user where the test may give it one, so that the owner has to be kept.
    const uid_t owner = root ? 65534 : geteuid();
    const gid_t group = root ? 65534 : getegid();
    for (const mode_t mode : {mode_t{0600}, mode_t{0664}, mode_t{0750}}) {
        const std::string path = folder_ / ("r" + std::to_string(mode));
        WriteBytes(path, Earlier);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        ASSERT_EQ(chown(path.c_str(), owner, group), 0);
        EXPECT_TRUE(WriteReportFile(path, "the new report"));
        EXPECT_EQ(ReadBytes(path), "the new report");
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(status.st_uid, owner) << std::oct << mode;
        EXPECT_EQ(status.st_gid, group) << std::oct << mode;
    }
    EXPECT_EQ(Listing(folder_.Path()).size(), 3u) << "a file was left beside them";
}

TEST_F(ReportFileTest, SymbolicLinksStayAndTheFileTheyNameIsReplaced) {
    std::filesystem::create_directory(folder_ / "real");
    std::filesystem::create_directory(folder_ / "links");
    const std::string real = folder_ / "real/report.txt";
    WriteBytes(real, Earlier);
    // An absolute link, and a relative one that leads through it; each is read from another folder.
    const struct {
        std::string link, target;
    } links[] = {{folder_ / "links/absolute", real}, {folder_ / "links/relative", "absolute"}};
    for (const auto& l : links)
        ASSERT_EQ(symlink(l.target.c_str(), l.link.c_str()), 0);
    for (const auto& l : links) {
        const std::string report = "saved through " + l.link;
        EXPECT_TRUE(WriteReportFile(l.link, report));
        EXPECT_EQ(ReadBytes(real), report);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(l.link, error), l.target) << l.link;
    }
    EXPECT_EQ(Listing(folder_ / "real"), std::set<std::string>{"report.txt"});
    EXPECT_EQ(Listing(folder_ / "links"), (std::set<std::string>{"absolute", "relative"}));
}

TEST_F(ReportFileTest, LinkToNoFileYetCreatesTheFileItNames) {
    const std::string real = folder_ / "new.txt";
    const std::string link = folder_ / "link";
    ASSERT_EQ(symlink("new.txt", link.c_str()), 0);
    EXPECT_TRUE(WriteReportFile(link, "report"));
    EXPECT_EQ(ReadBytes(real), "report");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(ReportFileTest, EveryHardLinkShowsTheNewReport) {
    const std::string first = folder_ / "first.txt";
    const std::string second = folder_ / "second.txt";
    WriteBytes(first, Earlier);
    ASSERT_EQ(link(first.c_str(), second.c_str()), 0);
    EXPECT_TRUE(WriteReportFile(first, "the new report"));
    EXPECT_EQ(ReadBytes(first), "the new report");
    EXPECT_EQ(ReadBytes(second), "the new report");
}

// Files of root's, written as an ordinary user: one in a folder that user may not write, and
// one in a folder they may, but whose owner a replacement made by them could not keep.
TEST_F(ReportFileTest, FileThatMayBeWrittenButNotReplacedIsWrittenInPlace) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: files of another user";
    const struct {
        const char* folder;
        mode_t folderMode;
    } cases[] = {{"closed", 0555}, {"open", 0777}};
    for (const auto& c : cases) {
        const std::string folder = folder_ / c.folder;
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/report.txt";
        WriteBytes(path, Earlier);
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
    }
    ASSERT_EQ(chmod(folder_.Path().c_str(), 0755), 0);
    {
        support::AsOrdinaryUser user;
        ASSERT_TRUE(user.Active());
        for (const auto& c : cases)
            EXPECT_TRUE(WriteReportFile(folder_ / c.folder + "/report.txt", "the new report"))
                << c.folder;
    }
    for (const auto& c : cases) {
        const std::string path = folder_ / c.folder + "/report.txt";
        EXPECT_EQ(ReadBytes(path), "the new report") << c.folder;
        struct stat status {};
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u) << c.folder;
        EXPECT_EQ(Listing(folder_ / c.folder), std::set<std::string>{"report.txt"}) << c.folder;
    }
}

} // namespace
