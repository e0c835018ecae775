#include "compute/ComposeReport.h"
#include "ground/Texts.h"

#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace support;

const std::string StringCaption(StringSourceCaption);
const std::string FileCaption(FileSourceCaption);
const std::string DateLabel(CreationDateLabel);

TEST(ComposeReport, CaptionsAreTheirCodePageBytes) {
    EXPECT_EQ(StringSourceCaption.size(), 8u);
    EXPECT_EQ(FileSourceCaption.size(), 10u);
    EXPECT_EQ(Crc32Caption.size(), 15u);
    EXPECT_EQ(Md5Caption.size(), 13u);
    EXPECT_EQ(Sha1Caption.size(), 14u);
    EXPECT_EQ(CreationDateLabel, "\xB4\xB4\xBD\xA8\xC8\xD5\xC6\xDA"); // 创建日期
}

TEST(ComposeReport, TypedAbcWithMd5IsTheFiftyEightByteReport) {
    // Spelled out byte by byte: 字符串：abc, a line break, 哈希值(MD5)：, the digest.
    const std::string expected = "\xD7\xD6\xB7\xFB\xB4\xAE\xA3\xBA"
                                 "abc\r\n"
                                 "\xB9\xFE\xCF\xA3\xD6\xB5(MD5)\xA3\xBA"
                                 "900150983CD24FB0D6963F7D28E17F72";
    const std::string report = ComposeReport("abc", Md5OfAbc);
    EXPECT_EQ(report, expected);
    EXPECT_EQ(report.size(), 58u);
}

TEST(ComposeReport, ClearedFieldsGiveTheTenByteReport) {
    const std::string report = ComposeReport("", "");
    EXPECT_EQ(report, StringCaption + "\r\n");
    EXPECT_EQ(report.size(), 10u);
}

TEST(ComposeReport, DigestCaptionFollowsTheLengthOfTheShownText) {
    const std::string singleFileNotice(SingleFileNotice);
    const std::string busyNotice(BusyNotice);
    ASSERT_EQ(singleFileNotice.size(), 40u);
    ASSERT_EQ(busyNotice.size(), 28u);

    struct Case {
        std::string hashText;
        std::string_view caption;
    };
    const Case cases[] = {
        {Crc32OfAbc, Crc32Caption},
        {"00000000", Crc32Caption},
        {Md5OfAbc, Md5Caption},
        {Sha1OfAbc, Sha1Caption},
        // Not hexadecimal, still captioned by its length.
        {singleFileNotice, Sha1Caption},
        {"abcdefgh", Crc32Caption},
        {busyNotice, ""},
        {Crc32OfAbc.substr(1), ""},
        {Crc32OfAbc + "0", ""},
        {Md5OfAbc.substr(1), ""},
        {Md5OfAbc + "0", ""},
        {Sha1OfAbc.substr(1), ""},
        {Sha1OfAbc + "0", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hashText);
        const std::string report = ComposeReport("x", c.hashText);
        EXPECT_EQ(report, StringCaption + "x\r\n" + std::string(c.caption) + c.hashText);
    }
}

TEST(ComposeReport, SourceCaptionFollowsTheCreationDateLabel) {
    const std::string fileInfo =
        FileDescription("/tmp/" + Cp936(u8"数据") + ".bin", "3", Cp936(u8"2024年"), "\r\n");
    struct Case {
        std::string inputText;
        std::string caption;
    };
    const Case cases[] = {
        {fileInfo, FileCaption},
        {DateLabel, FileCaption},
        {"typed " + DateLabel + " anywhere", FileCaption},
        {std::string(InputHint), StringCaption},
        // Half of the label, or its bytes out of order, is not the label.
        {DateLabel.substr(0, 6), StringCaption},
        {DateLabel.substr(4) + DateLabel.substr(0, 4), StringCaption},
        {"line1\r\nline2", StringCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputText);
        EXPECT_EQ(ComposeReport(c.inputText, Md5OfAbc),
                  c.caption + c.inputText + "\r\n" + std::string(Md5Caption) + Md5OfAbc);
    }
}

TEST(ComposeReport, BytesOfTheInputPassThroughUntouched) {
    // Line breaks as reported, NUL bytes and lone high bytes are written as they are.
    const std::string input("a\rb\nc\r\n\0d\xFF", 10);
    EXPECT_EQ(ComposeReport(input, ""), StringCaption + input + "\r\n");
}

} // namespace
