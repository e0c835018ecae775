#include "os/windows/WideText.h"

#include <windows.h>

#include <climits>

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view start) {
    return text.substr(0, start.size()) == start;
}

std::wstring FullPathOf(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return {};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.resize(length);
    }
}

} // namespace

std::wstring WideFromUtf8(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::wstring FilePathForOpening(std::string_view utf8) {
    const std::wstring path = WideFromUtf8(utf8);
    // Wildcards would make a lookup match some other file; a NUL byte would cut the name short.
    if (path.empty() ||
        path.find_first_of(L"*?<>|\"", StartsWith(path, L"\\\\?\\") ? 4 : 0) !=
            std::wstring::npos ||
        path.find(L'\0') != std::wstring::npos)
        return {};
    if (StartsWith(path, L"\\\\?\\")) {
        // Already in the long form: only a drive or a share may follow, not a device.
        const std::wstring_view rest = std::wstring_view(path).substr(4);
        const bool drive = rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\';
        return drive || StartsWith(rest, L"UNC\\") ? path : std::wstring();
    }
    // The full path names reserved devices (CON, NUL, COM1, also as NUL.txt on older systems) as
    // \\.\NAME, like every other name in the device namespace.
    const std::wstring full = FullPathOf(path);
    if (full.empty() || StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\"))
        return {};
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
