// Dates in a zone with daylight saving time, each with the zone's offset for its own date whatever
// the date today, as Explorer and the Linux program show them. Run only with TZ=Europe/Berlin (its
// own ctest entry).

#include "seam/FileLookup.h"

#include "support/BerlinDates.h"
#include "support/FileAccess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <windows.h>

namespace {

using namespace support;

FILETIME FileTimeOf(std::int64_t unixSeconds) {
    ULARGE_INTEGER ticks{};
    ticks.QuadPart = (static_cast<std::uint64_t>(unixSeconds) + 11644473600ULL) * 10000000ULL;
    return {ticks.LowPart, ticks.HighPart};
}

TEST(CreationDateInBerlin, TakesTheOffsetOfItsOwnDate) {
    for (const ZonedDate& date : BerlinDates) {
        SCOPED_TRACE(date.instant);
        EXPECT_EQ(LocalDateTimeFromEpoch(date.instant), date.berlin);
    }
}

TEST(CreationDateInBerlin, OfFilesMadeInSummerAndInWinter) {
    TempFolder folder;
    for (const ZonedDate& date : BerlinDates) {
        SCOPED_TRACE(date.instant);
        const std::string path = folder.Write(std::to_string(date.instant), "x");
        const HANDLE file = CreateFileW(PathFromUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                        FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
        // Wine reports the modification time as the creation time: both are set.
        const FILETIME time = FileTimeOf(date.instant);
        EXPECT_TRUE(SetFileTime(file, &time, nullptr, &time)) << GetLastError();
        CloseHandle(file);
        EXPECT_EQ(QueryCreationDate(path), date.berlin);
    }
}

} // namespace
