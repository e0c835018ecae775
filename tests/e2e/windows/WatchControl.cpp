// Reads one control of the foreground window for the journeys, by its identifier, without moving
// the keyboard focus (a click would make InputArea report):
//   e2e_watch_control ID                   its text, once
//   e2e_watch_control ID FINAL SECONDS     every text it shows, as it changes, until it shows FINAL
// Output UTF-8, one text a line, line breaks in a text written as \n. Exit code 1 when there is no
// such control or it gives no answer (a hung window), 2 when FINAL did not come in time.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

// Asked of the control itself: GetWindowText would give another process's edit its caption.
// Nothing when the control does not answer.
std::optional<std::wstring> LiveText(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::nullopt;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                             &copied))
        return std::nullopt;
    text.resize(copied);
    return text;
}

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

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2 && argc != 4)
        return 1;
    const HWND window = GetForegroundWindow();
    const HWND control = window != nullptr ? GetDlgItem(window, _wtoi(argv[1])) : nullptr;
    if (control == nullptr)
        return 1;
    std::optional<std::wstring> text = LiveText(control);
    if (!text)
        return 1;
    std::printf("%s\n", Utf8(OneLine(*text)).c_str());
    if (argc == 2)
        return 0;
    const std::wstring final = argv[2];
    const ULONGLONG deadline = GetTickCount64() + 1000ull * static_cast<ULONGLONG>(_wtoi(argv[3]));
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
