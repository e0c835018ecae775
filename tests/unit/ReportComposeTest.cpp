/*
 * Checks ComposeReport, which joins a source caption, the input bytes, CRLF, a digest caption and
 * the shown digest text into the saved report. The source caption is FileCaption when the input
 * holds CreationDateLabel's bytes anywhere, and StringCaption otherwise. The digest caption is
 * chosen from the length of the shown text alone. Expected captions are spelled as code-page
 * bytes, so every comparison is byte for byte.
 */
#include "ground/Texts.h"
#include "compute/ComposeReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Expected bytes spelled out, so the test does not lean on how the sources are compiled.
const std::string StringCaption = "\xD7\xD6\xB7\xFB\xB4\xAE\xA3\xBA";       // 字符串：
const std::string FileCaption = "\xCE\xC4\xBC\xFE\xC3\xFB\xB3\xC6\xA3\xBA"; // 文件名称：
const std::string Crc32Caption = "\xB9\xFE\xCF\xA3\xD6\xB5(CRC32)\xA3\xBA"; // 哈希值(CRC32)：
const std::string Md5Caption = "\xB9\xFE\xCF\xA3\xD6\xB5(MD5)\xA3\xBA";     // 哈希值(MD5)：
const std::string Sha1Caption = "\xB9\xFE\xCF\xA3\xD6\xB5(SHA1)\xA3\xBA";   // 哈希值(SHA1)：
const std::string CreationDate = "\xB4\xB4\xBD\xA8\xC8\xD5\xC6\xDA";        // 创建日期

const std::string AbcMd5 = "900150983CD24FB0D6963F7D28E17F72";
const std::string AbcSha1 = "A9993E364706816ABA3E25717850C26C9CD0D89D";

// The sizes catch a slip in the spelled-out bytes, and the last check ties the local CreationDate
// to the label the code searches for.
TEST(ReportCompose, CaptionsAreTheirCodePageBytes) {
    EXPECT_EQ(StringCaption.size(), 8u);
    EXPECT_EQ(FileCaption.size(), 10u);
    EXPECT_EQ(Crc32Caption.size(), 15u);
    EXPECT_EQ(Md5Caption.size(), 13u);
    EXPECT_EQ(Sha1Caption.size(), 14u);
    EXPECT_EQ(std::string(CreationDateLabel), CreationDate);
}

TEST(ReportCompose, TypedAbcWithMd5IsTheFiftyEightByteReport) {
    const std::string report = ComposeReport("abc", AbcMd5);
    EXPECT_EQ(report, StringCaption + "abc\r\n" + Md5Caption + AbcMd5);
    // 58 = 8 for StringCaption + 3 for abc + 2 for CRLF + 13 for Md5Caption + 32 digest
    // characters.
    EXPECT_EQ(report.size(), 58u);
}

TEST(ReportCompose, ClearedFieldsGiveTheTenByteReport) {
    const std::string report = ComposeReport("", "");
    // 10 = 8 for StringCaption + 2 for CRLF, because an empty shown text gets no digest caption.
    EXPECT_EQ(report, StringCaption + "\r\n");
    EXPECT_EQ(report.size(), 10u);
}

TEST(ReportCompose, DigestCaptionFollowsTheLengthOfTheShownText) {
    const std::string singleFileNotice(SingleFileNotice);
    const std::string busyNotice(BusyNotice);
    // These pin the notices' lengths, on which their rows in the table below depend.
    ASSERT_EQ(singleFileNotice.size(), 40u);
    ASSERT_EQ(busyNotice.size(), 28u);

    struct Case {
        std::string hashText;
        std::string caption;
    };
    // Only lengths 8, 32 and 40 earn the CRC32, MD5 and SHA1 captions. Lengths one either side,
    // the 28-byte busy notice and the empty text get none, and the content plays no part.
    const Case cases[] = {
        {"352441C2", Crc32Caption},
        {"00000000", Crc32Caption},
        {AbcMd5, Md5Caption},
        {AbcSha1, Sha1Caption},
        // Not hexadecimal, still captioned by its length.
        {singleFileNotice, Sha1Caption},
        {"abcdefgh", Crc32Caption},
        {busyNotice, ""},
        {"52441C2", ""},
        {"352441C20", ""},
        {AbcMd5.substr(1), ""},
        {AbcMd5 + "0", ""},
        {AbcSha1.substr(1), ""},
        {AbcSha1 + "0", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hashText);
        const std::string report = ComposeReport("x", c.hashText);
        EXPECT_EQ(report, StringCaption + "x\r\n" + c.caption + c.hashText);
    }
}

TEST(ReportCompose, SourceCaptionFollowsTheCreationDateLabel) {
    const std::string fileInfo =
        "/tmp/\xCA\xFD\xBE\xDD.bin\r\n\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1\xA3\xBA"
        "3\xD7\xD6\xBD\xDA\r\n" +
        CreationDate + "\xA3\xBA" + "2024\xC4\xEA";
    struct Case {
        std::string inputText;
        std::string caption;
    };
    // The label counts only as a contiguous byte run, found anywhere in the input. Its first 6
    // bytes alone, or its two halves swapped, do not match.
    const Case cases[] = {
        {fileInfo, FileCaption},
        {CreationDate, FileCaption},
        {"typed " + CreationDate + " anywhere", FileCaption},
        {std::string(InputHint), StringCaption},
        // Half of the label, or its bytes out of order, is not the label.
        {CreationDate.substr(0, 6), StringCaption},
        {CreationDate.substr(4) + CreationDate.substr(0, 4), StringCaption},
        {"line1\r\nline2", StringCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputText);
        EXPECT_EQ(ComposeReport(c.inputText, AbcMd5),
                  c.caption + c.inputText + "\r\n" + Md5Caption + AbcMd5);
    }
}

TEST(ReportCompose, BytesOfTheInputPassThroughUntouched) {
    // Line breaks as reported, NUL bytes and lone high bytes are written as they are.
    const std::string input("a\rb\nc\r\n\0d\xFF", 10);
    // The explicit length of 10 keeps the embedded NUL and the final 0xFF. The report carries them
    // and the lone CR and LF with no line-break rewriting.
    EXPECT_EQ(ComposeReport(input, ""), StringCaption + input + "\r\n");
}

} // namespace
