// Lists the foreground window for the end-to-end journeys under Wine, whose message box copies
// nothing on Ctrl+C. Output, UTF-8, one line each:
//   the window's title
//   "<id>\t<class>\t<text>" for each child window, line breaks in a text written as \n
//   "focus\t<id>": the child that has the keyboard focus, -1 when none of them has it
//   "icons\t<n>": how many visible static children show an icon (a message box's MB_ICON...)
// With an argument, a child's live text alone, line breaks as \n: "focused" for the child that
// has the focus, else its identifier; the child of the window that owns the foreground window (a
// dialog's or message box's owner), so that an open dialog does not hide the main window.
// Exit code 1 when there is no foreground window (or no such child), 2 when a window did not
// answer: a hung window's text is no empty text.

#include "LiveText.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The live text; a window that does not answer ends the listing: a hung window's text is no
// empty text.
std::wstring TextOf(HWND window) {
    if (const std::optional<std::wstring> text = LiveText(window))
        return *text;
    std::fprintf(stderr, "window %p did not answer\n", static_cast<void*>(window));
    std::exit(2);
}

// Each line break ("\r\n", "\r" or "\n") as the given text.
std::string WithBreaksAs(const std::wstring& text, const std::wstring& lineBreak) {
    std::wstring line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (text[i] == L'\r' || text[i] == L'\n')
            line += lineBreak;
        else
            line += text[i];
    }
    return Utf8(line);
}

std::string OneLine(const std::wstring& text) {
    return WithBreaksAs(text, L"\\n");
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    wchar_t className[256] = {};
    GetClassNameW(child, className, 256);
    std::printf("%d\t%s\t%s\n", GetDlgCtrlID(child), Utf8(className).c_str(),
                OneLine(TextOf(child)).c_str());
    return TRUE;
}

// A static control made to show an icon, visible and holding one.
BOOL CALLBACK CountShownIcon(HWND child, LPARAM count) {
    wchar_t className[16] = {};
    GetClassNameW(child, className, 16);
    if (lstrcmpiW(className, L"Static") != 0 ||
        (GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON || !IsWindowVisible(child))
        return TRUE;
    DWORD_PTR icon = 0;
    if (SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 2000, &icon) && icon != 0)
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

} // namespace

HWND FocusedChild(HWND window) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
                       thread.hwndFocus != nullptr && IsChild(window, thread.hwndFocus);
    return known ? thread.hwndFocus : nullptr;
}

int PrintChildText(HWND window, const std::string& which) {
    const HWND child =
        which == "focused" ? FocusedChild(window) : GetDlgItem(window, std::atoi(which.c_str()));
    if (child == nullptr)
        return 1;
    std::printf("%s", WithBreaksAs(TextOf(child), L"\n").c_str());
    return 0;
}

int main(int argc, char** argv) {
    const HWND window = GetForegroundWindow();
    if (window == nullptr)
        return 1;
    if (argc > 1)
        return PrintChildText(GetAncestor(window, GA_ROOTOWNER), argv[1]);
    std::printf("%s\n", OneLine(TextOf(window)).c_str());
    EnumChildWindows(window, PrintChild, 0);
    const HWND focused = FocusedChild(window);
    std::printf("focus\t%d\n", focused != nullptr ? GetDlgCtrlID(focused) : -1);
    int icons = 0;
    EnumChildWindows(window, CountShownIcon, reinterpret_cast<LPARAM>(&icons));
    std::printf("icons\t%d\n", icons);
    return 0;
}
