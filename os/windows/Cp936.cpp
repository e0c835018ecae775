#include "seam/Cp936.h"

#include "os/windows/WideText.h"

#include <windows.h>

#include <climits>

namespace {

constexpr UINT Cp936 = 936;

std::wstring WideFromCp936(std::string_view cp936) {
    if (cp936.empty() || cp936.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(cp936.size());
    const int length = MultiByteToWideChar(Cp936, 0, cp936.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(Cp936, 0, cp936.data(), size, wide.data(), length);
    return wide;
}

// Whatever code page 936 lacks becomes "?", as an 8-bit text interface shows it.
std::string Cp936FromWide(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(Cp936, 0, wide.data(), size, nullptr, 0, "?", nullptr);
    std::string cp936(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(Cp936, 0, wide.data(), size, cp936.data(), length, "?", nullptr);
    return cp936;
}

} // namespace

std::string Cp936FromUtf8(std::string_view utf8) {
    return Cp936FromWide(WideFromUtf8(utf8));
}

std::string Utf8FromCp936(std::string_view cp936) {
    return Utf8FromWide(WideFromCp936(cp936));
}
