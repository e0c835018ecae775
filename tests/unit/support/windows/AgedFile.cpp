#include "support/AgedFile.h"

#include "support/FileAccess.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace support {

namespace {

// 18 May 2009 06:03:07 UTC.
constexpr long long CreationTime = 1242626587;

FILETIME FileTimeOf(long long unixSeconds) {
    ULARGE_INTEGER ticks{};
    ticks.QuadPart = (static_cast<unsigned long long>(unixSeconds) + 11644473600ULL) * 10000000ULL;
    return {ticks.LowPart, ticks.HighPart};
}

bool SameTime(const FILETIME& a, const FILETIME& b) {
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// Sets the times and gives the creation time the system reports afterwards.
FILETIME SetTimes(const std::wstring& name, const FILETIME& created, const FILETIME& written) {
    FILETIME reported{};
    const HANDLE file = CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "cannot open to set its times, error " << GetLastError();
        return reported;
    }
    EXPECT_TRUE(SetFileTime(file, &created, nullptr, &written)) << GetLastError();
    EXPECT_TRUE(GetFileTime(file, &reported, nullptr, nullptr)) << GetLastError();
    CloseHandle(file);
    return reported;
}

// The system's own rendering of the instant in the local zone, in code page 936.
std::string LocalRendering(const FILETIME& instant) {
    SYSTEMTIME universal{}, local{};
    wchar_t date[64] = {}, time[64] = {};
    if (!FileTimeToSystemTime(&instant, &universal) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local) ||
        !GetDateFormatW(LOCALE_INVARIANT, 0, &local, L"yyyy'\u5E74'MM'\u6708'dd'\u65E5'", date,
                        64) ||
        !GetTimeFormatW(LOCALE_INVARIANT, TIME_FORCE24HOURFORMAT, &local, L"HH':'mm':'ss", time,
                        64)) {
        ADD_FAILURE() << "cannot render the time, error " << GetLastError();
        return {};
    }
    const std::wstring wide = std::wstring(date) + L" " + time;
    std::string cp936(wide.size() * 2, '\0');
    cp936.resize(static_cast<std::size_t>(
        WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), cp936.data(),
                            static_cast<int>(cp936.size()), nullptr, nullptr)));
    return cp936;
}

} // namespace

std::string CreateAged(const std::string& path, const std::function<void()>& make) {
    make();
    std::wstring name = PathFromUtf8(path).wstring();
    for (wchar_t& c : name)
        if (c == L'/')
            c = L'\\';
    name = L"\\\\?\\" + name;
    const FILETIME created = FileTimeOf(CreationTime);
    // Wine keeps no creation time: it sets none and reports the modification time in its place.
    // There the two are the same instant, so only the local rendering is put to the test.
    if (!SameTime(SetTimes(name, created, FileTimeOf(AgedModificationTime)), created)) {
        EXPECT_TRUE(SameTime(SetTimes(name, created, created), created));
    }
    return LocalRendering(created);
}

} // namespace support
