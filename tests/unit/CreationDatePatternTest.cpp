/*
 * Tests RenderDate, which fills a pattern with the fields of a LocalDateTime, using both the
 * program's creation-date pattern and hand-written patterns. A token is "%" followed by four y's
 * for the year or two of m, d, h, i or s, in either case, and it gives a zero-padded number. Any
 * other byte, including a "%" that starts no token, is copied as it is. The expected texts are
 * converted with Cp936 so that they compare as code page 936 bytes.
 */
#include "compute/CreationDatePattern.h"
#include "ground/Texts.h"

#include "support/FileDescription.h"
#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace support;

TEST(CreationDatePattern, RendersTokensAndCopiesEverythingElse) {
    const LocalDateTime may{2009, 5, 18, 14, 3, 7};
    const LocalDateTime january{2009, 1, 5, 8, 4, 9};
    const std::string pattern(CreationDatePattern);
    const struct {
        std::string pattern;
        LocalDateTime date;
        std::string expected;
    } cases[] = {
        {pattern, may, Cp936(u8"2009年05月18日 14:03:07")},
        {pattern, january, Cp936(u8"2009年01月05日 08:04:09")},
        {pattern, ZeroDate, ZeroDateText()},
        {pattern, {2037, 12, 31, 23, 59, 59}, Cp936(u8"2037年12月31日 23:59:59")},
        {"%YYYY/%Mm/%dD %HH:%iI:%sS", january, "2009/01/05 08:04:09"},
        {"%ss%ss", january, "0909"},
        // A "%" that begins no token is copied with the byte after it.
        {"100%", january, "100%"},
        {"%x%yyyy", january, "%x2009"},
        {"%%yyyy", january, "%%yyyy"},
        {"%yyy%mm", january, "%yyy01"},
        {"%y%mm", january, "%y01"},
        {Cp936(u8"%年%dd"), january, Cp936(u8"%年05")},
        {"", january, ""},
        {"mm dd", january, "mm dd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(RenderDate(c.pattern, c.date), c.expected);
    }
}

TEST(CreationDatePattern, PadsToFieldWidthsOnly) {
    EXPECT_EQ(RenderDate("%yyyy", {987, 1, 1, 0, 0, 0}), "0987");
    // The widths are minimums: 987 is padded to "0987", while 12345 keeps all five digits.
    EXPECT_EQ(RenderDate("%yyyy", {12345, 1, 1, 0, 0, 0}), "12345");
}

} // namespace
