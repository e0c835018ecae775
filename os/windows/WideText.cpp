#include "os/windows/WideText.h"

#include <windows.h>

#include <climits>
#include <vector>

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view start) {
    return text.substr(0, start.size()) == start;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// "X:" followed by a separator.
bool HasDriveRoot(std::wstring_view path) {
    return path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2]);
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

// The name absolute, in the drive or UNC form: the current folder (of the drive named, or of the
// current drive for a name from its root) joined to a relative one. Only those folders go through
// GetFullPathNameW; the name itself is left as it is. Empty when no current folder can be had.
std::wstring AbsoluteOf(const std::wstring& path) {
    if (HasDriveRoot(path) || (IsSeparator(path[0]) && path.size() > 1 && IsSeparator(path[1])))
        return path;
    std::wstring base;
    std::wstring_view rest = path;
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        base = FullPathOf(path.substr(0, 2));
        rest.remove_prefix(2);
    } else if (IsSeparator(path[0])) {
        base = FullPathOf(L"\\");
        rest.remove_prefix(1);
    } else {
        base = FullPathOf(L".");
    }
    if (base.empty())
        return {};
    // A current folder Windows gives in the long form is read as the form it stands for.
    if (StartsWith(base, L"\\\\?\\UNC\\"))
        base = L"\\\\" + base.substr(8);
    else if (StartsWith(base, L"\\\\?\\"))
        base = base.substr(4);
    return base + L"\\" + std::wstring(rest);
}

// An absolute name in the \\?\ form, each of its elements kept as written: "." and ".." are taken
// away and "/" becomes "\", as Windows does, but trailing dots and spaces stay, which Windows would
// strip from the last element (and a single trailing dot from the others). Empty for a UNC name
// without a share.
std::wstring LongFormOf(std::wstring_view path) {
    std::wstring form;
    std::size_t at = 0;
    if (HasDriveRoot(path)) {
        form = L"\\\\?\\" + std::wstring(path.substr(0, 2));
        at = 3;
    } else {
        // \\server\share: both must be there, and neither may be climbed out of.
        form = L"\\\\?\\UNC";
        at = 2;
        for (int part = 0; part < 2; ++part) {
            std::size_t end = at;
            while (end < path.size() && !IsSeparator(path[end]))
                ++end;
            if (end == at)
                return {};
            form += L'\\';
            form.append(path.substr(at, end - at));
            at = end + 1;
        }
    }
    std::vector<std::wstring_view> elements;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::wstring_view element = path.substr(at, end - at);
        if (element == L"..") {
            if (!elements.empty())
                elements.pop_back();
        } else if (!element.empty() && element != L".") {
            elements.push_back(element);
        }
        at = end + 1;
    }
    for (const std::wstring_view element : elements) {
        form += L'\\';
        form.append(element);
    }
    // A drive's root needs its backslash ("\\?\C:" is the volume); a trailing one otherwise stays.
    if (IsSeparator(path.back()) || (elements.empty() && HasDriveRoot(path)))
        form += L'\\';
    return form;
}

// The checks both forms share; the path as it was given when it passes them, else empty.
std::wstring CheckedPath(std::string_view utf8) {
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
    return path;
}

// GetFullPathNameW names reserved devices (CON, NUL, COM1, also as NUL.txt on older systems) as
// \\.\NAME, like every other name in the device namespace; empty for those.
std::wstring FullPathOfFile(const std::wstring& path) {
    const std::wstring full = FullPathOf(path);
    if (full.empty() || StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\"))
        return {};
    return full;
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
    const std::wstring path = CheckedPath(utf8);
    if (path.empty() || StartsWith(path, L"\\\\?\\"))
        return path;
    const std::wstring full = FullPathOfFile(path);
    if (full.empty())
        return {};
    if (StartsWith(full, L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

std::wstring FilePathAsNamed(std::string_view utf8) {
    const std::wstring path = CheckedPath(utf8);
    if (path.empty() || StartsWith(path, L"\\\\?\\"))
        return path;
    if (FullPathOfFile(path).empty())
        return {};
    const std::wstring absolute = AbsoluteOf(path);
    return absolute.empty() ? std::wstring() : LongFormOf(absolute);
}
