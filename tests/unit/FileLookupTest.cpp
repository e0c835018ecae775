/*
 * Tests QueryFileSize and QueryCreationDate on real files in a temporary folder. QueryFileSize
 * returns the byte count of a file, -2 for a directory and -1 when there is no entry, the path is
 * empty or it holds a NUL byte. QueryCreationDate gives ZeroDate in the same no-entry cases.
 */
#include "seam/FileLookup.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace support;

TEST(QueryFileSize, TellsFilesFromDirectoriesAndFromNothing) {
    TempFolder folder;
    const std::string file = folder.Write("five.bin", "12345");
    const std::string empty = folder.Write("empty.bin", "");
    const std::string dir = folder / "dir";
    std::filesystem::create_directory(dir);
    std::string deep = folder.Path();
    // Builds a path past 400 bytes, so lookups of long paths are covered.
    while (deep.size() < 400)
        deep += "/a-rather-long-folder-name-to-pass-the-old-limit";
    std::filesystem::create_directories(deep);
    const std::string longFile = deep + "/long.bin";
    std::ofstream(longFile) << "1234567";
    const std::string sparse = folder.Write("sparse.bin", "");
    // 5368709121 is past 2^32, so the size must come back as a 64-bit value.
    std::filesystem::resize_file(sparse, 5368709121);

    const struct {
        std::string path;
        std::int64_t expected;
    } cases[] = {
        {file, 5},
        {empty, 0},
        {sparse, 5368709121},
        {longFile, 7},
        {dir, -2},
        {dir + "/", -2},
        {dir + "///", -2},
        // Trailing "/" go before the lookup, also after a file's name.
        {file + "/", 5},
        {folder / "missing", -1},
        {"", -1},
        {file + std::string(1, '\0') + "x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(QueryFileSize(c.path), c.expected);
    }
}

TEST(QueryCreationDate, GivesTheZeroDateWhenThereIsNoEntry) {
    TempFolder folder;
    EXPECT_EQ(QueryCreationDate(folder / "missing"), ZeroDate);
    EXPECT_EQ(QueryCreationDate(""), ZeroDate);
    // A NUL right after an existing file's name still gives ZeroDate, so the lookup does not stop
    // at the NUL and succeed on the prefix.
    EXPECT_EQ(QueryCreationDate(folder.Write("x", "") + std::string(1, '\0')), ZeroDate);
}

} // namespace
