/*
 * Tests FileInfoText, which puts a path, a size and a creation date together as a three-line
 * description; each expected text is built by FileDescription from the path, size and date texts.
 * One table covers ordinary, empty and large sizes, the negative sizes -1 and -2 paired with
 * ZeroDate, and paths re-encoded to code page 936. A second test takes the size from QueryFileSize
 * on a sparse file just past 4 GiB, so the value comes through the real lookup.
 */
#include "compute/FileInfoText.h"
#include "seam/FileLookup.h"

#include "support/FileDescription.h"
#include "support/Spelling.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace support;

TEST(FileInfoText, ComposesPathSizeAndDateInThreeLines) {
    // mayText is the expected date text for `may`, as code page 936 bytes.
    const LocalDateTime may{2009, 5, 18, 14, 3, 7};
    const std::string mayText = Cp936(u8"2009年05月18日 14:03:07");
    const struct {
        std::string path;
        std::int64_t size;
        LocalDateTime created;
        std::string expected;
    } cases[] = {
        {"/data/sample.bin", 1048576, may, FileDescription("/data/sample.bin", "1048576", mayText)},
        {"/data/empty", 0, may, FileDescription("/data/empty", "0", mayText)},
        {"/big", 5368709120, may, FileDescription("/big", "5368709120", mayText)},
        // Names from the open dialog are not checked first.
        {"/gone", -1, ZeroDate, FileDescription("/gone", "-1", ZeroDateText())},
        {"/dir", -2, ZeroDate, FileDescription("/dir", "-2", ZeroDateText())},
        // Native bytes are shown as code page 936; what it lacks becomes "?".
        {Utf8(u8"/文件/数据.bin"), 3, may,
         FileDescription(Cp936(u8"/文件/数据.bin"), "3", mayText)},
        {Utf8(u8"/x/😀한.txt"), 1, may, FileDescription("/x/??.txt", "1", mayText)},
        {"/x/\xff.bin", 1, may, FileDescription("/x/?.bin", "1", mayText)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileInfoText(c.path, c.size, c.created), c.expected);
    }
}

TEST(FileInfoText, ShowsTheSizeOfAFileOver4GiBInFull) {
    TempFolder folder;
    const std::string file = folder / "sparse.bin";
    // 4294967297 is 2^32 + 1, so a size cut to 32 bits would show as 1; resizing makes the file
    // sparse, so no 4 GiB is written.
    std::filesystem::resize_file(folder.Write("sparse.bin", ""), 4294967297);
    const std::string text = FileInfoText(file, QueryFileSize(file), ZeroDate);
    // The '\r' on both sides makes the match a whole line of the description, not digits found
    // inside the path or date.
    const std::string sizeLine = '\r' + SizeLine("4294967297") + '\r';
    EXPECT_NE(text.find(sizeLine), std::string::npos);
}

} // namespace
