/*
 * Rewrites every line break as CR LF, leaving other characters as they are.
 */
#include "platform/win32/Win32Window.h"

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
        // The LF of a CR LF pair is skipped, so the pair is not doubled.
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
    }
    return result;
}
