/*
 * Reads a path's size and creation time through stat and statx, answering -1 or ZeroDate where the
 * path is unusable, the lookup fails or no birth time is kept.
 */
#include "seam/FileLookup.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A path with a zero byte in it would be looked up cut short.
bool Representable(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
}

} // namespace

std::int64_t QueryFileSize(const std::string& path) {
    if (!Representable(path))
        return -1;
    std::string lookup = path;
    // "/a/b//" becomes "/a/b" and "/" stays whole, so a directory named with trailing slashes
    // still reads as one.
    while (lookup.size() > 1 && lookup.back() == '/')
        lookup.pop_back();
    struct stat entry {};
    if (stat(lookup.c_str(), &entry) != 0)
        return -1;
    // -2 tells a directory apart from other failures.
    if (S_ISDIR(entry.st_mode))
        return -2;
    if (S_ISREG(entry.st_mode))
        return entry.st_size;
    return -1;
}

LocalDateTime QueryCreationDate(const std::string& path) {
    if (!Representable(path))
        return ZeroDate;
    struct statx entry {};
    // A file system that keeps no birth time leaves STATX_BTIME out of the mask.
    if (statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BTIME, &entry) != 0 ||
        !(entry.stx_mask & STATX_BTIME))
        return ZeroDate;
    return LocalDateTimeFromEpoch(entry.stx_btime.tv_sec);
}

LocalDateTime LocalDateTimeFromEpoch(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&time, &local))
        return ZeroDate;
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec};
}
