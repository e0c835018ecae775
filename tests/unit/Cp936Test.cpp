#include "seam/Cp936.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Bytes spelled as escapes: expectations of their own, whatever the charset literals compile to.
struct Case {
    const char* name;
    std::string in;
    std::string out;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Cp936FromUtf8Test : public testing::TestWithParam<Case> {};

TEST_P(Cp936FromUtf8Test, Converts) {
    EXPECT_EQ(Cp936FromUtf8(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cp936FromUtf8Test,
    testing::Values(Case{"Ascii", "report.txt\r\n", "report.txt\r\n"},
                    Case{"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
                    Case{"OutsideCp936",
                         "a\xF0\x9F\x98\x80"
                         "b",
                         "a?b"},
                    // A file name in Latin-1: each stray byte is one "?", the rest stays.
                    Case{"Latin1Name", "caf\xE9.txt", "caf?.txt"},
                    Case{"Latin1Name2", "\xE9t\xE9.txt", "?t?.txt"},
                    // A name with characters that have a look-alike ("x\u00B2\u00C0.txt"): never
                    // taken for them (a best-fit mapping gives "x2\u00E0.txt", another file's
                    // name; "\u00E0" is in code page 936).
                    Case{"LookAlikeName", "x\xC2\xB2\xC3\x80.txt", "x??.txt"},
                    Case{"CutSequence",
                         "\xE4\xB8"
                         "ab",
                         "?ab"},
                    Case{"CutAtEnd", "ab\xE4\xB8", "ab?"},
                    Case{"Surrogate",
                         "\xED\xA0\x80"
                         "x",
                         "???x"},
                    Case{"Overlong",
                         "\xC0\xAF"
                         "x",
                         "??x"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class Utf8FromCp936Test : public testing::TestWithParam<Case> {};

TEST_P(Utf8FromCp936Test, Converts) {
    EXPECT_EQ(Utf8FromCp936(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8FromCp936Test,
    testing::Values(Case{"Chinese", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
                    Case{"Euro", "\x80", "\xE2\x82\xAC"},
                    Case{"UnmappedPair",
                         "\xA1\x40"
                         "x",
                         "?x"},
                    // A lead byte without a trail byte does not take the line break with it.
                    Case{"LeadBeforeLineBreak", "\x81\r\nx", "?\r\nx"},
                    Case{"LeadAtEnd", "ab\xD6", "ab?"},
                    Case{"Byte0xFF",
                         "\xFF"
                         "a",
                         "?a"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
