// Lookups of what only a POSIX system has: FIFOs, devices, links and the root, the TZ variable,
// and birth times from statx.

#include "seam/FileLookup.h"

#include "support/TempFolder.h"
#include "support/posix/TimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace support;

TEST(QueryFileSizePosix, TellsFilesFromEverythingElse) {
    TempFolder folder;
    const std::string file = folder.Write("five.bin", "12345");
    const std::string dir = folder / "dir";
    std::filesystem::create_directory(dir);
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(file, folder / "link");
    std::filesystem::create_symlink(dir, folder / "dirlink");
    std::filesystem::create_symlink(folder / "nothing", folder / "dangling");

    const struct {
        std::string path;
        std::int64_t expected;
    } cases[] = {
        {folder / "link", 5}, {folder / "dirlink", -2},  {"/", -2},
        {"//", -2},           {folder / "dangling", -1}, {fifo, -1},
        {"/dev/null", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QueryFileSize(c.path), c.expected);
    }
}

TEST(QueryCreationDatePosix, ConvertsToLocalTime) {
    // 18 May 2009 06:03:07 UTC.
    const std::int64_t instant = 1242626587;
    const struct {
        const char* zone;
        LocalDateTime expected;
    } cases[] = {
        {"UTC", {2009, 5, 18, 6, 3, 7}},
        {"Asia/Shanghai", {2009, 5, 18, 14, 3, 7}},
        {"America/New_York", {2009, 5, 18, 2, 3, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        TimeZone zone(c.zone);
        EXPECT_EQ(LocalDateTimeFromEpoch(instant), c.expected);
    }
}

TEST(QueryCreationDatePosix, GivesTheBirthTimeOfANewFileInLocalTime) {
    TimeZone zone("Asia/Shanghai");
    TempFolder folder;
    const std::time_t before = std::time(nullptr);
    const std::string file = folder.Write("new.bin", "x");
    const std::time_t after = std::time(nullptr);

    struct statx entry {};
    ASSERT_EQ(statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &entry), 0);
    if (!(entry.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "the temporary folder's file system keeps no birth times";

    const LocalDateTime created = QueryCreationDate(file);
    std::tm asTm{};
    asTm.tm_year = created.year - 1900;
    asTm.tm_mon = created.month - 1;
    asTm.tm_mday = created.day;
    asTm.tm_hour = created.hour;
    asTm.tm_min = created.minute;
    asTm.tm_sec = created.second;
    asTm.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&asTm);
    EXPECT_GE(seconds, before - 1);
    EXPECT_LE(seconds, after + 1);
}

} // namespace
