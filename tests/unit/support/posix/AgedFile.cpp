#include "support/AgedFile.h"

#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace support {

std::string CreateAged(const std::string& path, const std::function<void()>& make) {
    // File times come from the kernel's coarse clock, which may lag the fine one: the coarse
    // reading before cannot be later than the birth, the fine one after cannot be earlier.
    timespec before{}, after{};
    clock_gettime(CLOCK_REALTIME_COARSE, &before);
    make();
    clock_gettime(CLOCK_REALTIME, &after);

    const timespec aged[2] = {{AgedModificationTime, 0}, {AgedModificationTime, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), aged, 0), 0) << path;
    struct statx entry {};
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &entry) != 0) {
        ADD_FAILURE() << "no entry " << path;
        return {};
    }
    EXPECT_EQ(entry.stx_mtime.tv_sec, AgedModificationTime) << path;
    // A file system that keeps no birth time gives the zero date.
    if (!(entry.stx_mask & STATX_BTIME))
        return Cp936(u8"1970年01月01日 00:00:00");
    const std::time_t born = entry.stx_btime.tv_sec;
    EXPECT_GE(born, before.tv_sec) << path;
    EXPECT_LE(born, after.tv_sec) << path;
    const std::string pattern = Utf8(u8"%Y年%m月%d日 %H:%M:%S");
    std::tm local{};
    char text[64] = {};
    if (localtime_r(&born, &local) == nullptr ||
        std::strftime(text, sizeof text, pattern.c_str(), &local) == 0)
        ADD_FAILURE() << "cannot render " << born;
    return Cp936(reinterpret_cast<const char8_t*>(text));
}

} // namespace support
