#include "compute/FileInfoText.h"
#include "seam/FileLookup.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

namespace {

using filetest::Utf8;

TEST(FileInfoText, ComposesPathSizeAndDateInThreeLines) {
    const LocalDateTime may{2009, 5, 18, 14, 3, 7};
    const struct {
        std::string path;
        std::int64_t size;
        LocalDateTime created;
        std::string_view expected;
    } cases[] = {
        {"/data/sample.bin", 1048576, may,
         "/data/sample.bin\r文件大小：1048576字节\r创建日期：2009年05月18日 14:03:07"},
        {"/data/empty", 0, may, "/data/empty\r文件大小：0字节\r创建日期：2009年05月18日 14:03:07"},
        {"/big", 5368709120, may,
         "/big\r文件大小：5368709120字节\r创建日期：2009年05月18日 14:03:07"},
        // Names from the open dialog are not checked first.
        {"/gone", -1, ZeroDate, "/gone\r文件大小：-1字节\r创建日期：1970年01月01日 00:00:00"},
        {"/dir", -2, ZeroDate, "/dir\r文件大小：-2字节\r创建日期：1970年01月01日 00:00:00"},
        // Native bytes are shown as code page 936; what it lacks becomes "?".
        {Utf8(u8"/文件/数据.bin"), 3, may,
         "/文件/数据.bin\r文件大小：3字节\r创建日期：2009年05月18日 14:03:07"},
        {Utf8(u8"/x/😀한.txt"), 1, may,
         "/x/??.txt\r文件大小：1字节\r创建日期：2009年05月18日 14:03:07"},
        {"/x/\xff.bin", 1, may, "/x/?.bin\r文件大小：1字节\r创建日期：2009年05月18日 14:03:07"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileInfoText(c.path, c.size, c.created), c.expected);
    }
}

TEST(FileInfoText, ShowsTheSizeOfAFileOver4GiBInFull) {
    filetest::TempFolder folder;
    const std::string file = folder / "sparse.bin";
    std::filesystem::resize_file(folder.Write("sparse.bin", ""), 4294967297);
    const std::string text = FileInfoText(file, QueryFileSize(file), ZeroDate);
    EXPECT_NE(text.find("\r文件大小：4294967297字节\r"), std::string::npos);
}

} // namespace
