// Lookups of what only a POSIX system has: FIFOs, devices, links and the root, the TZ variable,
// and birth times from statx.

#include "seam/FileLookup.h"
#include "compute/CreationDatePattern.h"
#include "ground/Texts.h"

#include "support/AgedFile.h"
#include "support/BerlinDates.h"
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

// Each date with the offset of its own season, as on Windows.
TEST(QueryCreationDatePosix, TakesTheOffsetOfItsOwnDate) {
    TimeZone zone("Europe/Berlin");
    for (const ZonedDate& date : BerlinDates) {
        SCOPED_TRACE(date.instant);
        EXPECT_EQ(LocalDateTimeFromEpoch(date.instant), date.berlin);
    }
}

// Zones east and west of UTC; one of the last two keeps daylight saving time whatever the season.
TEST(QueryCreationDatePosix, GivesTheBirthTimeNotTheModificationTimeInLocalTime) {
    for (const char* zone : {"Asia/Shanghai", "Australia/Sydney", "America/New_York"}) {
        SCOPED_TRACE(zone);
        TimeZone local(zone);
        TempFolder folder;
        const AgedFile file = WriteAged(folder, "new.bin", "x");
        EXPECT_EQ(RenderDate(CreationDatePattern, QueryCreationDate(file.path)), file.created);
    }
}

} // namespace
