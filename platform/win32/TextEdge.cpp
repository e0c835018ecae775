/*
 * Converts text between UTF-16 and code page 936 bytes, each way by first asking the system for
 * the converted length and then converting into a buffer of exactly that size; it also rewrites
 * every line break as CR LF.
 */
#include "platform/win32/Win32Window.h"

#include <climits>

namespace {

constexpr UINT Cp936 = 936;

} // namespace

std::wstring WideFromCp936(std::string_view text) {
    // Empty input, or input too long for the API's int length, gives an empty string.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(Cp936, 0, text.data(), size, nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(Cp936, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string Cp936FromWide(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    // A character that code page 936 cannot hold comes out as '?'.
    const int length = WideCharToMultiByte(Cp936, 0, text.data(), size, nullptr, 0, "?", nullptr);
    if (length <= 0)
        return {};
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(Cp936, 0, text.data(), size, bytes.data(), length, "?", nullptr);
    return bytes;
}

std::wstring WithCrLfBreaks(std::wstring_view text) {
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c != L'\r' && c != L'\n') {
            result += c;
            continue;
        }
        result += L"\r\n";
        // The LF of a CR LF pair is skipped, so the pair stays one break.
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
    }
    return result;
}
