// Dates of a year whose daylight saving rules were not today's, through the system's own record of
// the zone's past (Wine holds Los Angeles' change of 2007): until 2006 summer time began in April
// and ended in October. Run only with TZ=America/Los_Angeles (its own ctest entry). Expected local
// times from Python's zoneinfo: datetime.fromtimestamp(INSTANT, ZoneInfo("America/Los_Angeles"))

#include "seam/FileLookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct ZonedDate {
    std::int64_t instant; // seconds since the epoch
    LocalDateTime local;
};

constexpr ZonedDate LosAngelesDates[] = {
    {1142881200, {2006, 3, 20, 11, 0, 0}}, // standard time still, though today's rules say summer
    {1144090800, {2006, 4, 3, 12, 0, 0}},  // summer time from 2 April 2006
    {1162580400, {2006, 11, 3, 11, 0, 0}}, // standard time again, though today's rules say summer
    {1710961200, {2024, 3, 20, 12, 0, 0}}, // today's rules: summer time from March
};

TEST(CreationDateInLosAngeles, TakesTheRulesOfItsOwnYear) {
    for (const ZonedDate& date : LosAngelesDates) {
        SCOPED_TRACE(std::to_string(date.instant));
        EXPECT_EQ(LocalDateTimeFromEpoch(date.instant), date.local);
    }
}

} // namespace
