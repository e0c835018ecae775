// Reads one control of a top-level window for the journeys, by the window's title and the
// control's identifier, without moving the keyboard focus (a click would make InputArea report):
//   e2e_watch_control TITLE ID                   its text, once, each line break as a new line
//   e2e_watch_control TITLE ID FINAL SECONDS     every text it shows, as it changes, until FINAL,
//                                                one a line, line breaks in a text written as \n
// Output UTF-8. Exit code 1 when there is no
// such control or it gives no answer (a hung window), 2 when FINAL did not come in time.

#include "LiveText.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

namespace {

std::wstring OneLine(const std::wstring& text) {
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        line +=
            text[i] == L'\r' || text[i] == L'\n' ? std::wstring(L"\\n") : std::wstring(1, text[i]);
    }
    return line;
}

// "\r\n", "\r" or "\n" as one "\n".
std::wstring Lines(const std::wstring& text) {
    std::wstring lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        lines += text[i] == L'\r' ? L'\n' : text[i];
    }
    return lines;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 5)
        return 1;
    const HWND window = FindWindowW(nullptr, argv[1]);
    const HWND control = window != nullptr ? GetDlgItem(window, _wtoi(argv[2])) : nullptr;
    if (control == nullptr)
        return 1;
    std::optional<std::wstring> text = LiveText(control);
    if (!text)
        return 1;
    if (argc == 3) {
        std::printf("%s\n", Utf8(Lines(*text)).c_str());
        return 0;
    }
    std::printf("%s\n", Utf8(OneLine(*text)).c_str());
    const std::wstring final = argv[3];
    const ULONGLONG deadline = GetTickCount64() + 1000ull * static_cast<ULONGLONG>(_wtoi(argv[4]));
    std::wstring shown = OneLine(*text);
    while (shown != final) {
        if (GetTickCount64() > deadline)
            return 2;
        Sleep(2);
        text = LiveText(control);
        if (!text)
            return 1;
        if (OneLine(*text) != shown) {
            shown = OneLine(*text);
            std::printf("%s\n", Utf8(shown).c_str());
            std::fflush(stdout);
        }
    }
    return 0;
}
