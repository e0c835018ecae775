// The taskbar progress of file digests, as the in-memory window records it.

#include "actions/FileReadProgress.h"
#include "actions/FileDigestWorker.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"

#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace support;

using FileReadProgressTest = SimFixture;
using Records = std::vector<std::optional<double>>;

constexpr std::size_t Mebibyte = std::size_t{1} << 20;

// The shown values in whole percent; a clear is -1.
std::vector<int> Percents(const Records& records) {
    std::vector<int> percents;
    for (const auto& record : records)
        percents.push_back(record ? static_cast<int>(*record * 100 + 0.5) : -1);
    return percents;
}

TEST_F(FileReadProgressTest, AFileDigestShowsTheWholePercentReadAtEachQuarterMebibyteThenNone) {
    // 4 MiB read in sixteen quarters: k/16 of the file, cut to whole percent, then cleared.
    const std::vector<int> expected = {6,  12, 18, 25, 31, 37, 43,  50, 56,
                                       62, 68, 75, 81, 87, 93, 100, -1};
    const std::string file = folder.Write("four.bin", std::string(4 * Mebibyte, 'v'));
    for (int option : {Md5Option, Sha1Option, Crc32Option, Sha256Option}) {
        SCOPED_TRACE(option);
        ResetWindow();
        SelectOption(option);
        FileDigestWorker(file, true);
        EXPECT_EQ(Percents(sim::TaskbarProgress()), expected);
        EXPECT_EQ(WritesTo(HashField).size(), 2u);
    }
}

TEST_F(FileReadProgressTest, ALargeFileShowsEachWholePercentOnce) {
    // 160 quarters of a mebibyte, each 0.625 %: every whole percent from 0 to 100 comes up once.
    const std::string file = folder.Write("forty.bin", std::string(40 * Mebibyte, 'v'));
    FileDigestWorker(file, true);
    std::vector<int> expected;
    for (int percent = 0; percent <= 100; ++percent)
        expected.push_back(percent);
    expected.push_back(-1);
    EXPECT_EQ(Percents(sim::TaskbarProgress()), expected);
}

TEST_F(FileReadProgressTest, NothingShowsForAFileThatCannotBeOpenedIsEmptyOrIsSmall) {
    const std::string cases[] = {folder / "missing.bin", folder.Write("empty.bin", ""),
                                 folder.Write("small.bin", std::string(100000, 'v'))};
    for (const std::string& path : cases) {
        ResetWindow();
        FileDigestWorker(path, false);
        EXPECT_EQ(Percents(sim::TaskbarProgress()), std::vector<int>{}) << path;
        EXPECT_EQ(WritesTo(HashField).size(), 2u) << path;
    }
    EXPECT_EQ(GetControlText(HashField), "AA5B3F6EC5176BBE0845648337335DF3") << "the small file";
}

TEST_F(FileReadProgressTest, TheLastToReportIsShownAndClearedWhenItEnds) {
    std::optional<FileReadProgress> first(1000), second(1000);
    first->Callback()(100);
    second->Callback()(500);
    first->Callback()(200);
    second.reset();         // not the last to report: nothing cleared
    first->Callback()(209); // the same whole percent: nothing new
    first->Callback()(300);
    second.emplace(1000);
    second->Callback()(600);
    first.reset(); // not the last to report either
    second.reset();
    EXPECT_EQ(Percents(sim::TaskbarProgress()), (std::vector<int>{10, 50, 20, 30, 60, -1}));
}

} // namespace
