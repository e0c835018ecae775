// Report saves onto the tests' own file system: a disk that fills up part-way and a stick pulled
// (its flush to the disk fails with EIO) leave the earlier report as it was and nothing beside it.

#include "TestFileSystem.h"
#include "TestMount.h"

#include "seam/ReportFile.h"

#include "support/FileAccess.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace support;

using FuseReportTest = MountedSuite;

const std::string Earlier = "an earlier report..."; // 20 bytes

TEST_F(FuseReportTest, FailingSaveLeavesTheEarlierReportAndNothingBeside) {
    for (const char* folder : {testfs::FullFolder, testfs::PulledFolder}) {
        const std::string path = Mount() / folder + "/failing.txt";
        WriteBytes(path, Earlier);
        ASSERT_EQ(ReadBytes(path), Earlier) << folder;
        EXPECT_FALSE(WriteReportFile(path, std::string(4 * testfs::FullCapacity, 'r'))) << folder;
        EXPECT_EQ(ReadBytes(path), Earlier) << folder;
        EXPECT_EQ(Listing(Mount() / folder), std::set<std::string>{"failing.txt"}) << folder;
    }
}

// The same disk takes a report that fits: what failed above was the disk, not the way of saving.
TEST_F(FuseReportTest, ReportThatFitsReplacesTheEarlierOne) {
    const std::string path = Mount() / testfs::FullFolder + "/fits.txt";
    WriteBytes(path, Earlier);
    EXPECT_TRUE(WriteReportFile(path, "the new report"));
    EXPECT_EQ(ReadBytes(path), "the new report");
}

} // namespace
