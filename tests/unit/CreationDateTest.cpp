/*
 * Repeats the RenderDate cases with the expected texts written as plain literals, here with
 * ZeroDate spelled out as a date. It then checks LocalDateTimeFromEpoch under three time zones,
 * and QueryCreationDate on a newly written file and on paths that have no entry. The TimeZone and
 * TempFolder helpers set up the zone and the files for each check.
 */
#include "compute/CreationDatePattern.h"
#include "ground/Texts.h"
#include "seam/FileLookup.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>

namespace {

using filetest::TempFolder;
using filetest::TimeZone;

TEST(CreationDatePattern, RendersTokensAndCopiesEverythingElse) {
    const LocalDateTime may{2009, 5, 18, 14, 3, 7};
    const LocalDateTime january{2009, 1, 5, 8, 4, 9};
    const struct {
        std::string_view pattern;
        LocalDateTime date;
        std::string_view expected;
    } cases[] = {
        {CreationDatePattern, may, "2009年05月18日 14:03:07"},
        {CreationDatePattern, january, "2009年01月05日 08:04:09"},
        {CreationDatePattern, ZeroDate, "1970年01月01日 00:00:00"},
        {CreationDatePattern, {2037, 12, 31, 23, 59, 59}, "2037年12月31日 23:59:59"},
        {"%YYYY/%Mm/%dD %HH:%iI:%sS", january, "2009/01/05 08:04:09"},
        {"%ss%ss", january, "0909"},
        // A "%" that begins no token is copied with the byte after it.
        {"100%", january, "100%"},
        {"%x%yyyy", january, "%x2009"},
        {"%%yyyy", january, "%%yyyy"},
        {"%yyy%mm", january, "%yyy01"},
        {"%y%mm", january, "%y01"},
        {"%年%dd", january, "%年05"},
        {"", january, ""},
        {"mm dd", january, "mm dd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern));
        EXPECT_EQ(RenderDate(c.pattern, c.date), c.expected);
    }
}

TEST(CreationDatePattern, PadsToFieldWidthsOnly) {
    EXPECT_EQ(RenderDate("%yyyy", {987, 1, 1, 0, 0, 0}), "0987");
    EXPECT_EQ(RenderDate("%yyyy", {12345, 1, 1, 0, 0, 0}), "12345");
}

TEST(QueryCreationDate, ConvertsToLocalTime) {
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
        // The conversion runs while zone is alive, so it uses the zone named in the row.
        EXPECT_EQ(LocalDateTimeFromEpoch(instant), c.expected);
    }
}

TEST(QueryCreationDate, GivesTheBirthTimeOfANewFileInLocalTime) {
    TimeZone zone("Asia/Shanghai");
    TempFolder folder;
    // The write is bracketed by two clock readings, so the birth time must fall between them, give
    // or take one second of rounding.
    const std::time_t before = std::time(nullptr);
    const std::string file = folder.Write("new.bin", "x");
    const std::time_t after = std::time(nullptr);

    struct statx entry {};
    // statx asks the file system directly for the birth time; when it keeps none, the test is
    // skipped rather than failed.
    ASSERT_EQ(statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &entry), 0);
    if (!(entry.stx_mask & STATX_BTIME))
        GTEST_SKIP() << "the temporary folder's file system keeps no birth times";

    const LocalDateTime created = QueryCreationDate(file);
    // The local fields are rebuilt into a std::tm, and tm_isdst = -1 lets mktime decide whether
    // daylight time applies.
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

TEST(QueryCreationDate, GivesTheZeroDateWhenThereIsNoEntry) {
    TempFolder folder;
    // A missing file, an empty path, and a path followed by a NUL byte must all give ZeroDate.
    EXPECT_EQ(QueryCreationDate(folder / "missing"), ZeroDate);
    EXPECT_EQ(QueryCreationDate(""), ZeroDate);
    EXPECT_EQ(QueryCreationDate(folder.Write("x", "") + std::string(1, '\0')), ZeroDate);
}

} // namespace
