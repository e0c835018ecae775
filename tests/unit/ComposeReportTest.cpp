/*
 * Checks ComposeReport, which builds the saved report from the input text and the shown hash text.
 * The report is a source caption, chosen by whether the input contains the creation-date label,
 * then the input bytes and CRLF. After that come a digest caption, chosen only by the length of
 * the hash text, and the hash text itself. The constants spell each report and save-dialog text as
 * code page 936 bytes, and Hex turns a mismatch into readable byte values.
 */
#include "compute/ComposeReport.h"
#include "ground/Texts.h"

#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace support;

// Every text a report or its save dialog can show, spelled once: the code page 936 bytes that
// iconv gives for the text in the comment (iconv -f UTF-8 -t CP936).
// 文件名称：, 字符串：
const std::string FileCaption = "\xCE\xC4\xBC\xFE\xC3\xFB\xB3\xC6\xA3\xBA";
const std::string StringCaption = "\xD7\xD6\xB7\xFB\xB4\xAE\xA3\xBA";
// 哈希值(CRC32)：, 哈希值(MD5)：, 哈希值(SHA1)：
const std::string Crc32CaptionBytes = "\xB9\xFE\xCF\xA3\xD6\xB5(CRC32)\xA3\xBA";
const std::string Md5CaptionBytes = "\xB9\xFE\xCF\xA3\xD6\xB5(MD5)\xA3\xBA";
const std::string Sha1CaptionBytes = "\xB9\xFE\xCF\xA3\xD6\xB5(SHA1)\xA3\xBA";
const std::string Sha256CaptionBytes = "\xB9\xFE\xCF\xA3\xD6\xB5(SHA256)\xA3\xBA";
// 创建日期, 文件大小, 字节, ：
const std::string DateLabel = "\xB4\xB4\xBD\xA8\xC8\xD5\xC6\xDA";
const std::string SizeLabelBytes = "\xCE\xC4\xBC\xFE\xB4\xF3\xD0\xA1";
const std::string ByteUnitBytes = "\xD7\xD6\xBD\xDA";
const std::string ColonBytes = "\xA3\xBA";
// 请选择要保存到的文件
const std::string SaveTitleBytes =
    "\xC7\xEB\xD1\xA1\xD4\xF1\xD2\xAA\xB1\xA3\xB4\xE6\xB5\xBD\xB5\xC4\xCE\xC4\xBC\xFE";
// txt文本 (*.txt)|*.txt|所有文件 (*.*)|*.*
const std::string SaveFilterBytes =
    "txt\xCE\xC4\xB1\xBE (*.txt)|*.txt|\xCB\xF9\xD3\xD0\xCE\xC4\xBC\xFE (*.*)|*.*";
// 正在计算哈希值，请稍候。。。
const std::string BusyNoticeBytes = "\xD5\xFD\xD4\xDA\xBC\xC6\xCB\xE3\xB9\xFE\xCF\xA3\xD6\xB5"
                                    "\xA3\xAC\xC7\xEB\xC9\xD4\xBA\xF2\xA1\xA3\xA1\xA3\xA1\xA3";
// 注意：本程序只支持单文件拖放验证哈希值！
const std::string SingleFileNoticeBytes =
    "\xD7\xA2\xD2\xE2\xA3\xBA\xB1\xBE\xB3\xCC\xD0\xF2\xD6\xBB\xD6\xA7\xB3\xD6\xB5\xA5"
    "\xCE\xC4\xBC\xFE\xCD\xCF\xB7\xC5\xD1\xE9\xD6\xA4\xB9\xFE\xCF\xA3\xD6\xB5\xA3\xA1";
// 如果要计算字符串哈希值请直接写在这里
const std::string InputHintBytes =
    "\xC8\xE7\xB9\xFB\xD2\xAA\xBC\xC6\xCB\xE3\xD7\xD6\xB7\xFB\xB4\xAE\xB9\xFE"
    "\xCF\xA3\xD6\xB5\xC7\xEB\xD6\xB1\xBD\xD3\xD0\xB4\xD4\xDA\xD5\xE2\xC0\xEF";
// 请直接拖放要计算哈希值的文件到本窗口即可
const std::string DropHintBytes =
    "\xC7\xEB\xD6\xB1\xBD\xD3\xCD\xCF\xB7\xC5\xD2\xAA\xBC\xC6\xCB\xE3\xB9\xFE\xCF\xA3"
    "\xD6\xB5\xB5\xC4\xCE\xC4\xBC\xFE\xB5\xBD\xB1\xBE\xB4\xB0\xBF\xDA\xBC\xB4\xBF\xC9";

// Byte values in hex, so that a failure shows which byte differs.
std::string Hex(std::string_view bytes) {
    // Each byte becomes two upper-case hex digits and a space; for example 0xA3 gives "A3 ", and
    // an empty input gives "".
    std::string hex;
    for (const unsigned char b : bytes) {
        const char digits[] = "0123456789ABCDEF";
        hex += {digits[b >> 4], digits[b & 15], ' '};
    }
    return hex;
}

TEST(ComposeReport, EveryTextOfTheReportIsItsCodePageBytes) {
    const struct {
        const char* name;
        std::string_view text;
        const std::string& bytes;
    } texts[] = {
        {"FileSourceCaption", FileSourceCaption, FileCaption},
        {"StringSourceCaption", StringSourceCaption, StringCaption},
        {"Crc32Caption", Crc32Caption, Crc32CaptionBytes},
        {"Md5Caption", Md5Caption, Md5CaptionBytes},
        {"Sha1Caption", Sha1Caption, Sha1CaptionBytes},
        {"Sha256Caption", Sha256Caption, Sha256CaptionBytes},
        {"CreationDateLabel", CreationDateLabel, DateLabel},
        {"FileSizeLabel", FileSizeLabel, SizeLabelBytes},
        {"ByteUnit", ByteUnit, ByteUnitBytes},
        {"FullWidthColon", FullWidthColon, ColonBytes},
        {"SaveDialogTitle", SaveDialogTitle, SaveTitleBytes},
        {"SaveFilterText", SaveFilterText, SaveFilterBytes},
        {"BusyNotice", BusyNotice, BusyNoticeBytes},
        {"SingleFileNotice", SingleFileNotice, SingleFileNoticeBytes},
        {"InputHint", InputHint, InputHintBytes},
        {"DropHint", DropHint, DropHintBytes},
    };
    // Both sides are compared as hex, and the failure message names the text.
    for (const auto& t : texts)
        EXPECT_EQ(Hex(t.text), Hex(t.bytes)) << t.name;
}

TEST(ComposeReport, TypedAbcWithMd5IsTheFiftyEightByteReport) {
    // Spelled out byte by byte: 字符串：abc, a line break, 哈希值(MD5)：, the digest.
    const std::string expected = "\xD7\xD6\xB7\xFB\xB4\xAE\xA3\xBA"
                                 "abc\r\n"
                                 "\xB9\xFE\xCF\xA3\xD6\xB5(MD5)\xA3\xBA"
                                 "900150983CD24FB0D6963F7D28E17F72";
    const std::string report = ComposeReport("abc", Md5OfAbc);
    EXPECT_EQ(report, StringCaption + "abc\r\n" + Md5CaptionBytes + Md5OfAbc);
    EXPECT_EQ(report, expected);
    // 8 caption bytes + "abc" (3) + CRLF (2) + the MD5 caption (6 + 5 + 2 = 13) + 32 digest digits
    // = 58.
    EXPECT_EQ(report.size(), 58u);
}

TEST(ComposeReport, TypedAbcWithSha256IsTheNinetyThreeByteReport) {
    // 字符串：abc, a line break, 哈希值(SHA256)：, FIPS 180-4's digest of "abc".
    const std::string expected = "\xD7\xD6\xB7\xFB\xB4\xAE\xA3\xBA"
                                 "abc\r\n"
                                 "\xB9\xFE\xCF\xA3\xD6\xB5(SHA256)\xA3\xBA"
                                 "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const std::string report = ComposeReport("abc", Sha256OfAbc);
    EXPECT_EQ(report, expected);
    // 8 + 3 + 2 + the SHA256 caption (6 + 8 + 2 = 16) + 64 digest digits = 93.
    EXPECT_EQ(report.size(), 93u);
}

TEST(ComposeReport, ClearedFieldsGiveTheTenByteReport) {
    const std::string report = ComposeReport("", "");
    EXPECT_EQ(report, StringCaption + "\r\n");
    // An empty input still gets the string caption and CRLF, and an empty hash text gets no digest
    // caption: 8 + 2 = 10 bytes.
    EXPECT_EQ(report.size(), 10u);
}

TEST(ComposeReport, DigestCaptionFollowsTheLengthOfTheShownText) {
    const std::string& singleFileNotice = SingleFileNoticeBytes;
    const std::string& busyNotice = BusyNoticeBytes;
    // The two notices are used for their lengths: 40 bytes is the length of a SHA-1 text, so that
    // notice gets the SHA1 caption, while 28 bytes matches no digest length and gets no caption.
    ASSERT_EQ(singleFileNotice.size(), 40u);
    ASSERT_EQ(busyNotice.size(), 28u);

    struct Case {
        std::string hashText;
        std::string caption;
    };
    // Only the lengths 8, 32, 40 and 64 get a caption; the same digests one byte shorter or longer
    // get none, whatever their characters are.
    const Case cases[] = {
        {Crc32OfAbc, Crc32CaptionBytes},
        {"00000000", Crc32CaptionBytes},
        {Md5OfAbc, Md5CaptionBytes},
        {Sha1OfAbc, Sha1CaptionBytes},
        // Not hexadecimal, still captioned by its length.
        {singleFileNotice, Sha1CaptionBytes},
        {"abcdefgh", Crc32CaptionBytes},
        {busyNotice, ""},
        {Crc32OfAbc.substr(1), ""},
        {Crc32OfAbc + "0", ""},
        {Md5OfAbc.substr(1), ""},
        {Md5OfAbc + "0", ""},
        {Sha1OfAbc.substr(1), ""},
        {Sha1OfAbc + "0", ""},
        {Sha256OfAbc, Sha256CaptionBytes},
        {Sha256OfAbc.substr(1), ""},
        {Sha256OfAbc + "0", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hashText);
        const std::string report = ComposeReport("x", c.hashText);
        EXPECT_EQ(report, StringCaption + "x\r\n" + c.caption + c.hashText);
    }
}

TEST(ComposeReport, SourceCaptionFollowsTheCreationDateLabel) {
    // This input is a file description built by the support helper from a path, a size and a date
    // text joined by CRLF, and it is expected to take the file caption.
    const std::string fileInfo =
        FileDescription("/tmp/" + Cp936(u8"数据") + ".bin", "3", Cp936(u8"2024年"), "\r\n");
    struct Case {
        std::string inputText;
        std::string caption;
    };
    // The label anywhere in the input, as one unbroken run of its 8 bytes, selects the file
    // caption; its first 6 bytes alone, or its two halves swapped, do not.
    const Case cases[] = {
        {fileInfo, FileCaption},
        {DateLabel, FileCaption},
        {"typed " + DateLabel + " anywhere", FileCaption},
        {InputHintBytes, StringCaption},
        // Half of the label, or its bytes out of order, is not the label.
        {DateLabel.substr(0, 6), StringCaption},
        {DateLabel.substr(4) + DateLabel.substr(0, 4), StringCaption},
        {"line1\r\nline2", StringCaption},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputText);
        EXPECT_EQ(ComposeReport(c.inputText, Md5OfAbc),
                  c.caption + c.inputText + "\r\n" + Md5CaptionBytes + Md5OfAbc);
    }
}

TEST(ComposeReport, BytesOfTheInputPassThroughUntouched) {
    // Line breaks as reported, NUL bytes and lone high bytes are written as they are.
    const std::string input("a\rb\nc\r\n\0d\xFF", 10);
    // No line break is rewritten and no byte is dropped; the input is copied as given, followed by
    // CRLF.
    EXPECT_EQ(ComposeReport(input, ""), StringCaption + input + "\r\n");
}

} // namespace
