#include "actions/FileDigestWorker.h"
#include "compute/DigestEngine.h"
#include "actions/FileIntake.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using filetest::DropNow;
using filetest::OpenGate;
using filetest::TempFolder;
using filetest::WaitForWrites;
using filetest::WriterProcess;
using filetest::WritesTo;

constexpr std::string_view Md5OfAbc = "900150983CD24FB0D6963F7D28E17F72";
constexpr std::string_view Crc32OfAbc = "352441C2";

std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
    return {texts.begin(), texts.end()};
}

class FileDigestWorkerTest : public ::testing::Test {
  protected:
    void SetUp() override { sim::Reset(); }
    TempFolder folder;
};

TEST_F(FileDigestWorkerTest, AFileHeldOpenForWritingIsDescribedButNotDigested) {
    const std::string file = folder.Write("busy.txt", "abc");
    const struct {
        int option;
        std::string_view digest;
    } cases[] = {{Md5Option, ""}, {Sha1Option, ""}, {Crc32Option, "00000000"}};
    {
        WriterProcess writer(file);
        ASSERT_TRUE(writer.Holding());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.option);
            sim::Reset();
            SelectOption(c.option);
            DropNow({file});
            ASSERT_TRUE(WaitForWrites(HashField, 2));
            ASSERT_EQ(WritesTo(InputArea).size(), 1u);
            EXPECT_NE(WritesTo(InputArea)[0].find("\r文件大小：3字节\r"), std::string::npos);
            EXPECT_EQ(WritesTo(HashField), Texts({BusyNotice, c.digest}));
        }
    }
    // Once the writer has gone the same file digests normally.
    sim::Reset();
    DropNow({file});
    ASSERT_TRUE(WaitForWrites(HashField, 2));
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

TEST_F(FileDigestWorkerTest, AnotherKindChosenDuringADigestAppliesToTheNextOneOnly) {
    const std::string file = folder.Write("abc.txt", "abc");
    OpenGate gate(file);
    if (!gate.Available())
        GTEST_SKIP() << "holding a worker inside its digest needs fanotify permission events";

    DropNow({file});
    ASSERT_TRUE(gate.WaitForOpen());
    sim::Click(Crc32Option);
    sim::RunPendingEvents();
    ASSERT_EQ(GetOptionState(Crc32Option), 1);
    EXPECT_EQ(GetControlText(HashField), BusyNotice);
    gate.Release();

    ASSERT_TRUE(WaitForWrites(HashField, 2));
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);

    DropNow({file});
    ASSERT_TRUE(WaitForWrites(HashField, 4));
    EXPECT_EQ(GetControlText(HashField), Crc32OfAbc);
}

TEST_F(FileDigestWorkerTest, ALargeFileDigestEndsAfterASmallFileDroppedMeanwhile) {
    const std::string largeContent(100000, 'L');
    const std::string large = folder.Write("large.bin", largeContent);
    const std::string small = folder.Write("small.txt", "abc");
    OpenGate gate(large);
    if (!gate.Available())
        GTEST_SKIP() << "holding a worker inside its digest needs fanotify permission events";

    DropNow({large});
    ASSERT_TRUE(gate.WaitForOpen());
    DropNow({small});
    ASSERT_TRUE(sim::WaitUntil([] { return GetControlText(HashField) == Md5OfAbc; }));
    gate.Release();

    ASSERT_TRUE(WaitForWrites(HashField, 4));
    const std::string largeDigest = DigestOfBytes(DigestKind::Md5, largeContent);
    EXPECT_EQ(WritesTo(HashField), Texts({BusyNotice, BusyNotice, Md5OfAbc, largeDigest}));
    const auto described = WritesTo(InputArea);
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].rfind(large + "\r", 0), 0u);
    EXPECT_EQ(described[1].rfind(small + "\r", 0), 0u);
    EXPECT_EQ(GetControlText(HashField), largeDigest);
    EXPECT_EQ(GetControlText(InputArea).rfind(small + "\r\n", 0), 0u);
}

TEST_F(FileDigestWorkerTest, TwentyDropsInQuickSuccessionAllEnd) {
    constexpr int Drops = 20;
    std::vector<std::string> expectedDigests;
    std::vector<DropHandle> handles;
    for (int i = 0; i < Drops; ++i) {
        const std::string content = "content of file " + std::to_string(i);
        const std::string file = folder.Write("file" + std::to_string(i), content);
        expectedDigests.push_back(DigestOfBytes(DigestKind::Md5, content));
        handles.push_back(sim::Drop({file}));
    }
    sim::RunPendingEvents();

    ASSERT_TRUE(WaitForWrites(HashField, 2 * Drops));
    std::vector<std::string> digests;
    for (const std::string& text : WritesTo(HashField))
        if (text != BusyNotice)
            digests.push_back(text);
    std::sort(digests.begin(), digests.end());
    std::sort(expectedDigests.begin(), expectedDigests.end());
    EXPECT_EQ(digests, expectedDigests);
    EXPECT_EQ(WritesTo(InputArea).size(), std::size_t{Drops});
    for (DropHandle handle : handles)
        EXPECT_TRUE(sim::DropReleased(handle));

    // Each field shows what was written to it last.
    EXPECT_EQ(GetControlText(HashField), WritesTo(HashField).back());
    std::string lastDescription = WritesTo(InputArea).back();
    for (std::size_t at = lastDescription.find('\r'); at != std::string::npos;
         at = lastDescription.find('\r', at + 2))
        lastDescription.insert(at + 1, "\n");
    EXPECT_EQ(GetControlText(InputArea), lastDescription);
}

TEST_F(FileDigestWorkerTest, TheWorkerRunsOnItsOwnCopyOfThePath) {
    const std::string file = folder.Write("abc.txt", "abc");
    std::string path = file;
    StartFileDigestWorker(path, true);
    path = folder / "changed";
    ASSERT_TRUE(WaitForWrites(HashField, 2));
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

} // namespace
