#include "seam/FileLookup.h"

#include "os/windows/FileHandle.h"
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

// What the lookups tell of a file.
struct Description {
    bool folder = false;
    std::uint64_t size = 0;
    FILETIME created{};
};

std::uint64_t SizeOf(DWORD high, DWORD low) {
    return (std::uint64_t{high} << 32) | low;
}

// A link to another name (a symbolic link, a junction): its own entry says nothing of the file a
// read finds.
bool IsLink(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           IsReparseTagNameSurrogate(entry.dwReserved0);
}

// The entry found is the one asked for, by its name or its short name: a lookup never describes
// another file in its place.
bool IsEntryOf(const std::wstring& name, const WIN32_FIND_DATAW& entry) {
    const std::size_t slash = name.find_last_of(L'\\');
    const std::wstring last = name.substr(slash == std::wstring::npos ? 0 : slash + 1);
    const auto same = [&last](const wchar_t* found) {
        return *found != L'\0' &&
               CompareStringOrdinal(last.c_str(), -1, found, -1, TRUE) == CSTR_EQUAL;
    };
    return same(entry.cFileName) || same(entry.cAlternateFileName);
}

// The file a link leads to, as opening it for a read finds it; false when it leads nowhere.
bool DescribeTarget(const std::wstring& name, Description& described) {
    const FileHandle target(CreateFileW(
        name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target.IsOpen() || GetFileType(target.Get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(target.Get(), &information))
        return false;
    described = {(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                 SizeOf(information.nFileSizeHigh, information.nFileSizeLow),
                 information.ftCreationTime};
    return true;
}

// The directory entry FindFirstFileW gives for the path, or for a link the file it leads to; false
// when there is none.
bool Describe(const std::wstring& name, Description& described) {
    WIN32_FIND_DATAW entry{};
    const HANDLE search = FindFirstFileW(name.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    if (!IsEntryOf(name, entry))
        return false;
    if (IsLink(entry))
        return DescribeTarget(name, described);
    described = {(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                 SizeOf(entry.nFileSizeHigh, entry.nFileSizeLow), entry.ftCreationTime};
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
    const std::wstring name = FilePathAsNamed(Utf8FromWide(wide));
    if (name.empty())
        return NothingThere;
    Description described;
    if (Describe(name, described))
        return described.folder ? Directory : static_cast<std::int64_t>(described.size);
    // The root of a network share has no directory entry of its own.
    if (wide.starts_with(L"\\\\")) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return Directory;
    }
    return NothingThere;
}

LocalDateTime QueryCreationDate(const std::string& path) {
    const std::wstring name = FilePathAsNamed(path);
    Description described;
    if (name.empty() || !Describe(name, described))
        return ZeroDate;
    return LocalDateTimeOf(described.created);
}

LocalDateTime LocalDateTimeFromEpoch(std::int64_t seconds) {
    if (seconds < -EpochOffsetSeconds || seconds > INT64_MAX / TicksPerSecond - EpochOffsetSeconds)
        return ZeroDate;
    const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + EpochOffsetSeconds) *
                                static_cast<std::uint64_t>(TicksPerSecond);
    FILETIME universal{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return LocalDateTimeOf(universal);
}
