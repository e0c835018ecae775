#pragma once
// What the journeys' helpers share: a window's live text, asked of the window itself (GetWindowText
// would give another process's edit its caption), and UTF-8 for their output.

#include <windows.h>

#include <optional>
#include <string>

inline std::string Utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

// Nothing when the window does not answer (a hung one). The text may change between its length and
// its read: read again into more room while a read fills all there is.
inline std::optional<std::wstring> LiveText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::nullopt;
    for (std::size_t room = length + 256;; room *= 2) {
        std::wstring text(room, L'\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutW(window, WM_GETTEXT, room, reinterpret_cast<LPARAM>(text.data()),
                                 SMTO_ABORTIFHUNG, 2000, &copied))
            return std::nullopt;
        if (copied + 1 < room) {
            text.resize(copied);
            return text;
        }
    }
}
