// Writing a report onto a FIFO or a device: the caller, the window's own thread, never waits for
// the reader, and a reader that takes its time still gets every byte.

#include "seam/ReportFile.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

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

} // namespace
