#include "seam/FileLookup.h"

#include "os/windows/LocalTime.h"
#include "os/windows/WideText.h"

#include <windows.h>

namespace {

constexpr std::int64_t NothingThere = -1;
constexpr std::int64_t Directory = -2;

// Seconds from 1601-01-01, where FILETIME counts from, to 1970-01-01.
constexpr std::int64_t EpochOffsetSeconds = 11644473600;
constexpr std::int64_t TicksPerSecond = 10000000;

bool IsDriveRoot(std::wstring_view path) {
    return (path.size() == 2 || (path.size() == 3 && (path[2] == L'\\' || path[2] == L'/'))) &&
           path[1] == L':';
}

// The directory entry FindFirstFileW gives for the path; false when it finds none.
bool FindEntry(const std::wstring& name, WIN32_FIND_DATAW& entry) {
    const HANDLE search = FindFirstFileW(name.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

// With the zone's offset for that date, as Explorer shows it: FileTimeToLocalFileTime would apply
// today's offset to every date.
LocalDateTime LocalDateTimeOf(const FILETIME& universal) {
    SYSTEMTIME fields{};
    SYSTEMTIME local{};
    if (!FileTimeToSystemTime(&universal, &fields) || !LocalTimeOf(fields, local))
        return ZeroDate;
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

} // namespace

std::int64_t QueryFileSize(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos)
        return NothingThere;
    std::wstring wide = WideFromUtf8(path);
    if (IsDriveRoot(wide)) {
        const std::wstring root = wide.substr(0, 2) + L"\\";
        return GetDriveTypeW(root.c_str()) > DRIVE_NO_ROOT_DIR ? Directory : NothingThere;
    }
    while (wide.size() > 1 && (wide.back() == L'\\' || wide.back() == L'/'))
        wide.pop_back();
    const std::wstring name = FilePathForOpening(Utf8FromWide(wide));
    if (name.empty())
        return NothingThere;
    WIN32_FIND_DATAW entry{};
    if (FindEntry(name, entry)) {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return Directory;
        return static_cast<std::int64_t>((std::uint64_t{entry.nFileSizeHigh} << 32) |
                                         entry.nFileSizeLow);
    }
    // The root of a network share has no directory entry of its own.
    if (wide.starts_with(L"\\\\")) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return Directory;
    }
    return NothingThere;
}

LocalDateTime QueryCreationDate(const std::string& path) {
    const std::wstring name = FilePathForOpening(path);
    WIN32_FIND_DATAW entry{};
    if (name.empty() || !FindEntry(name, entry))
        return ZeroDate;
    return LocalDateTimeOf(entry.ftCreationTime);
}

LocalDateTime LocalDateTimeFromEpoch(std::int64_t seconds) {
    if (seconds < -EpochOffsetSeconds || seconds > INT64_MAX / TicksPerSecond - EpochOffsetSeconds)
        return ZeroDate;
    const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + EpochOffsetSeconds) *
                                static_cast<std::uint64_t>(TicksPerSecond);
    FILETIME universal{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return LocalDateTimeOf(universal);
}
