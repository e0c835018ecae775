// Lists the foreground window's layout for the journeys under Wine, UTF-8, tab-separated:
//   title   <the window's title>
//   client  <width> <height>
//   dpi     <the window's dpi>
//   <id> <class> <x> <y> <width> <height> <text width> <text height> <text>
// one line for each child, its place in the client area, and the extent of its text in the font
// the control itself draws with (-1 -1 when that font cannot be read). Exit code 1 when there is no
// foreground window or a control does not answer.

#include <windows.h>

#include <cstdio>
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

std::optional<std::wstring> LiveText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
        return std::nullopt;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return std::nullopt;
    text.resize(copied);
    return text;
}

// The control's own font, as it answers WM_GETFONT, described in this process and made again here.
SIZE TextExtent(HWND control, const std::wstring& text) {
    DWORD_PTR font = 0;
    LOGFONTW face{};
    if (!SendMessageTimeoutW(control, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 2000, &font) ||
        font == 0 || GetObjectW(reinterpret_cast<HFONT>(font), sizeof face, &face) == 0)
        return SIZE{-1, -1};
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
    const SIZE extent = TextExtent(child, *text);
    std::printf("%d\t%s\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%s\n", GetDlgCtrlID(child),
                Utf8(className).c_str(), place.left, place.top, place.right - place.left,
                place.bottom - place.top, extent.cx, extent.cy, Utf8(*text).c_str());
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
    EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(window));
    return Failed ? 1 : 0;
}
