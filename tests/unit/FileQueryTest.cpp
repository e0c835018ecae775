/*
 * Tests QueryFileSize on a real folder that also holds a FIFO, symbolic links and a long path.
 * Links are followed: a link to a file gives that file's size, a link to a directory gives -2 and
 * a dangling link gives -1. Only regular files give a size and only directories give -2; a FIFO,
 * /dev/null, a missing name, the empty path and a path with a NUL all give -1.
 */
#include "seam/FileLookup.h"

#include "FileTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using filetest::TempFolder;

TEST(QueryFileSize, TellsFilesFromDirectoriesAndFromEverythingElse) {
    TempFolder folder;
    const std::string file = folder.Write("five.bin", "12345");
    const std::string empty = folder.Write("empty.bin", "");
    const std::string dir = folder / "dir";
    std::filesystem::create_directory(dir);
    const std::string fifo = folder / "fifo";
    // The FIFO case only means something if the FIFO exists, so failing to make it stops the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(file, folder / "link");
    std::filesystem::create_symlink(dir, folder / "dirlink");
    // The link points to a name never created, so following it finds no entry.
    std::filesystem::create_symlink(folder / "nothing", folder / "dangling");
    std::string deep = folder.Path();
    while (deep.size() < 400)
        deep += "/a-rather-long-folder-name-to-pass-the-old-limit";
    std::filesystem::create_directories(deep);
    const std::string longFile = deep + "/long.bin";
    std::ofstream(longFile) << "1234567";
    const std::string sparse = folder.Write("sparse.bin", "");
    std::filesystem::resize_file(sparse, 5368709121);

    const struct {
        std::string path;
        std::int64_t expected;
    } cases[] = {
        {file, 5},
        {empty, 0},
        {sparse, 5368709121},
        {longFile, 7},
        {folder / "link", 5},
        {dir, -2},
        {dir + "/", -2},
        {dir + "///", -2},
        {folder / "dirlink", -2},
        {"/", -2},
        {"//", -2},
        // Trailing "/" go before the lookup, also after a file's name.
        {file + "/", 5},
        {folder / "missing", -1},
        {folder / "dangling", -1},
        {"", -1},
        {fifo, -1},
        {"/dev/null", -1},
        {file + std::string(1, '\0') + "x", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // SCOPED_TRACE prints the failing path next to each mismatch.
        EXPECT_EQ(QueryFileSize(c.path), c.expected);
    }
}

} // namespace
