// Lists the foreground window's layout for the journeys under Wine, UTF-8, tab-separated:
//   title   <the window's title>
//   client  <width> <height>
//   dpi     <the window's dpi>
//   <id> <class> <x> <y> <width> <height> <text width> <text height> <lead> <last x> <text>
// one line for each child: its place in the client area; the extent of its text, and of its
// text without the last character (lead), in the stock GUI font at the window's dpi, which Windows
// makes for the system's dpi; for an edit, where it draws its last character (else -1). A font of
// another process cannot be read under Wine, so an edit's last character shows the font it uses.
// Exit code 1 when there is no foreground window or a control does not answer.

#include "LiveText.h"

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

namespace {

SIZE TextExtent(const LOGFONTW& face, const std::wstring& text) {
    const HFONT made = CreateFontIndirectW(&face);
    const HDC context = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(context, made);
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(context, previous);
    ReleaseDC(nullptr, context);
    DeleteObject(made);
    return extent;
}

UINT DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const auto lookUp = reinterpret_cast<GetDpiForWindowFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return lookUp != nullptr ? lookUp(window) : 0;
}

// Places in the window's own pixels: an unaware helper would be given them scaled.
void BecomeDpiAware() {
    using SetContextFunction = BOOL(WINAPI*)(HANDLE);
    const auto setContext = reinterpret_cast<SetContextFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
    if (setContext == nullptr || !setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))))
        SetProcessDPIAware();
}

LOGFONTW GuiFont{};
bool Failed = false;

BOOL CALLBACK PrintChild(HWND child, LPARAM parent) {
    wchar_t className[256] = {};
    GetClassNameW(child, className, 256);
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, reinterpret_cast<HWND>(parent), reinterpret_cast<POINT*>(&place), 2);
    const std::optional<std::wstring> text = LiveText(child);
    if (!text) {
        Failed = true;
        return FALSE;
    }
    const SIZE extent = TextExtent(GuiFont, *text);
    const SIZE lead =
        text->empty() ? SIZE{0, 0} : TextExtent(GuiFont, text->substr(0, text->size() - 1));
    long lastX = -1;
    DWORD_PTR position = 0;
    if (std::wstring(className) == L"Edit" && !text->empty() &&
        SendMessageTimeoutW(child, EM_POSFROMCHAR, text->size() - 1, 0, SMTO_ABORTIFHUNG, 2000,
                            &position))
        lastX = static_cast<short>(LOWORD(position));
    std::printf("%d\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\n", GetDlgCtrlID(child),
                Utf8(className).c_str(), place.left, place.top, place.right - place.left,
                place.bottom - place.top, extent.cx, extent.cy, lead.cx, lastX,
                Utf8(*text).c_str());
    return TRUE;
}

} // namespace

int main() {
    BecomeDpiAware();
    const HWND window = GetForegroundWindow();
    if (window == nullptr)
        return 1;
    const std::optional<std::wstring> title = LiveText(window);
    if (!title)
        return 1;
    RECT client{};
    GetClientRect(window, &client);
    std::printf("title\t%s\nclient\t%ld\t%ld\ndpi\t%u\n", Utf8(*title).c_str(), client.right,
                client.bottom, DpiOf(window));
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof GuiFont, &GuiFont);
    const HDC screen = GetDC(nullptr);
    GuiFont.lfHeight = MulDiv(GuiFont.lfHeight, static_cast<int>(DpiOf(window)),
                              GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(window));
    return Failed ? 1 : 0;
}
