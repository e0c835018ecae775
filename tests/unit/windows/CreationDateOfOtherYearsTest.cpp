// Dates of other years with the rules their zone had then, not this year's: the zones' past rules
// stood in for the system's zone functions (Wine holds no zone's history), the conversion itself
// the system's. Expected local times from Python's zoneinfo:
//   datetime.fromtimestamp(INSTANT, ZoneInfo(ZONE))

#include "os/windows/LocalTime.h"
#include "seam/FileLookup.h"

#include "support/FileAccess.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

namespace {

using namespace support;

// A rule of the kind the zone functions give: the n-th (5: last) Sunday of a month at 2:00.
constexpr SYSTEMTIME SundayOf(WORD month, WORD week) {
    return {0, month, 0, week, 2, 0, 0, 0};
}

// A zone's rules from the first year to the next one's first, from the tz database.
struct YearRules {
    const wchar_t* zone;
    USHORT firstYear;
    LONG bias;                             // minutes west of UTC
    SYSTEMTIME standardFrom, daylightFrom; // no daylight saving time where both are zero
};

constexpr SYSTEMTIME Never{};
const YearRules PastRules[] = {
    // Mexico City: summer time from 2002 to 2022, none since.
    {L"America/Mexico_City", 2002, 360, SundayOf(10, 5), SundayOf(4, 1)},
    {L"America/Mexico_City", 2023, 360, Never, Never},
    // Los Angeles: April to October until 2006, March to November since 2007.
    {L"America/Los_Angeles", 1987, 480, SundayOf(10, 5), SundayOf(4, 1)},
    {L"America/Los_Angeles", 2007, 480, SundayOf(11, 1), SundayOf(3, 2)},
    // Singapore: UTC+7:30 until the end of 1981, UTC+8 since.
    {L"Asia/Singapore", 1970, -450, Never, Never},
    {L"Asia/Singapore", 1982, -480, Never, Never},
};

const wchar_t* CurrentZone = L"";
std::set<USHORT> YearsAskedFor;

DWORD WINAPI StandInZone(PDYNAMIC_TIME_ZONE_INFORMATION zone) {
    *zone = {};
    wcsncpy(zone->TimeZoneKeyName, CurrentZone, 127);
    return TIME_ZONE_ID_UNKNOWN;
}

BOOL WINAPI StandInRulesForYear(USHORT year, PDYNAMIC_TIME_ZONE_INFORMATION zone,
                                LPTIME_ZONE_INFORMATION rules) {
    YearsAskedFor.insert(year);
    const YearRules* found = nullptr;
    for (const YearRules& candidate : PastRules)
        if (wcscmp(candidate.zone, zone->TimeZoneKeyName) == 0 && candidate.firstYear <= year)
            found = &candidate;
    if (found == nullptr)
        return FALSE;
    *rules = {};
    rules->Bias = found->bias;
    rules->StandardDate = found->standardFrom;
    rules->DaylightDate = found->daylightFrom;
    rules->DaylightBias = found->daylightFrom.wMonth != 0 ? -60 : 0;
    return TRUE;
}

struct ZoneDate {
    const wchar_t* zone;
    std::int64_t instant; // seconds since the epoch
    LocalDateTime local;
    USHORT localYear; // whose rules must be asked for
};

const ZoneDate Dates[] = {
    {L"America/Mexico_City", 1593626400, {2020, 7, 1, 13, 0, 0}, 2020},  // summer time then
    {L"America/Mexico_City", 1579111200, {2020, 1, 15, 12, 0, 0}, 2020}, // winter
    {L"America/Mexico_City", 1719856800, {2024, 7, 1, 12, 0, 0}, 2024},  // no summer time now
    {L"America/Los_Angeles", 1142881200, {2006, 3, 20, 11, 0, 0}, 2006}, // before April's change
    {L"America/Los_Angeles", 1144090800, {2006, 4, 3, 12, 0, 0}, 2006},  // after it
    {L"America/Los_Angeles", 1710961200, {2024, 3, 20, 12, 0, 0}, 2024}, // after March's now
    {L"Asia/Singapore", 378661500, {1981, 12, 31, 23, 15, 0}, 1981},     // the last hour at +7:30
    {L"Asia/Singapore", 378665100, {1982, 1, 1, 0, 45, 0}, 1982},        // UTC's 1981, local 1982
    {L"Asia/Singapore", 1735663500, {2025, 1, 1, 0, 45, 0}, 2025},
};

class CreationDateOfOtherYears : public testing::Test {
  protected:
    void SetUp() override { ReplaceZoneFunctions({StandInZone, StandInRulesForYear}); }
    void TearDown() override { RestoreZoneFunctions(); }
};

TEST_F(CreationDateOfOtherYears, TakesTheRulesOfItsOwnLocalYear) {
    for (const ZoneDate& date : Dates) {
        SCOPED_TRACE(std::to_string(date.instant));
        CurrentZone = date.zone;
        YearsAskedFor.clear();
        EXPECT_EQ(LocalDateTimeFromEpoch(date.instant), date.local);
        EXPECT_TRUE(YearsAskedFor.count(date.localYear)) << "the local year's rules unasked";
    }
}

TEST_F(CreationDateOfOtherYears, OfAFileMadeInASummerWithSummerTimeNoLonger) {
    CurrentZone = L"America/Mexico_City";
    TempFolder folder;
    const std::string path = folder.Write("2020", "x");
    const HANDLE file = CreateFileW(PathFromUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    // 1 July 2020, 18:00 UTC, in 100 ns from 1601; Wine reports the modification time as the
    // creation time: both are set.
    ULARGE_INTEGER ticks{};
    ticks.QuadPart = (1593626400ULL + 11644473600ULL) * 10000000ULL;
    const FILETIME time{ticks.LowPart, ticks.HighPart};
    EXPECT_TRUE(SetFileTime(file, &time, nullptr, &time)) << GetLastError();
    CloseHandle(file);
    EXPECT_EQ(QueryCreationDate(path), (LocalDateTime{2020, 7, 1, 13, 0, 0}));
}

} // namespace
