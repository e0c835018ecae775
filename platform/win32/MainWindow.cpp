#include "platform/win32/Win32Window.h"

#include "platform/win32/DropMessages.h"

#include "ground/Texts.h"
#include "platform/win32/AccessibleNames.h"
#include "platform/win32/TaskbarButton.h"
#include "seam/WindowSystem.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>

namespace {

constexpr wchar_t MainWindowClass[] = L"VelorinHashMainWindow";
// A title bar with a system menu, minimise and close boxes; no sizing border, no maximise box.
constexpr DWORD MainWindowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr WORD IconResource = 1;
constexpr UINT DpiChangedMessage = 0x02E0; // WM_DPICHANGED, newer than Windows 7's headers

HWND TheMainWindow = nullptr; // UI thread only
// The DPI whose client area a window minimised through a change of scale is checked for once it
// is restored; 0 when none is due. UI thread only.
UINT RestoreDpi = 0;

// A rich edit of version 2.0 or later sends EN_UPDATE whatever its event mask: only its focus and
// its limits are reports of InputArea. Every other control reports every notification.
bool IsReport(int control, WORD notification) {
    if (ControlTable[static_cast<std::size_t>(control)].kind != ControlKind::RichEdit)
        return true;
    return notification == EN_SETFOCUS || notification == EN_KILLFOCUS ||
           notification == EN_MAXTEXT || notification == EN_ERRSPACE;
}

void OnCommand(WPARAM wParam, LPARAM lParam) {
    const auto sender = reinterpret_cast<HWND>(lParam);
    if (sender == nullptr) {
        // Tab and Shift+Tab from the accelerator table: they move the focus and make no event.
        if (HIWORD(wParam) == 1 && LOWORD(wParam) == NextControlCommand)
            MoveFocus(true);
        else if (HIWORD(wParam) == 1 && LOWORD(wParam) == PreviousControlCommand)
            MoveFocus(false);
        return;
    }
    const int control = ControlOfHandle(sender);
    if (control < 0 || !IsReport(control, HIWORD(wParam)))
        return;
    const WORD notification = HIWORD(wParam);
    if (IsOptionButton(control) && notification == BN_CLICKED) {
        if (OptionTakingFocus(control))
            return;
        SelectOptionButton(control);
    }
    QueueControlEvent(control, notification);
}

// The window at that top-left with the client area of that DPI exactly. The frame is measured
// after the move, not trusted: it need not scale with the DPI (Windows before 10 1607 keeps it at
// the system's scale).
void FitClientArea(HWND window, int left, int top, UINT dpi) {
    const int width = ScaledToDpi(ClientWidth, dpi);
    const int height = ScaledToDpi(ClientHeight, dpi);
    const RECT outer = OuterRectForClient(MainWindowStyle, width, height, dpi);
    int outerWidth = outer.right - outer.left;
    int outerHeight = outer.bottom - outer.top;
    SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    RECT client{};
    if (!GetClientRect(window, &client) || (client.right == width && client.bottom == height))
        return;
    outerWidth += width - client.right;
    outerHeight += height - client.bottom;
    SetWindowPos(window, nullptr, left, top, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A minimised window has no client area to measure and its suggested rectangle is the icon's: the
// place it is restored to gets the outer size of the new scale instead, at its own top-left.
void FitRestoredPlace(HWND window, UINT dpi) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement))
        return;
    const RECT outer = OuterRectForClient(MainWindowStyle, ScaledToDpi(ClientWidth, dpi),
                                          ScaledToDpi(ClientHeight, dpi), dpi);
    RECT& restored = placement.rcNormalPosition;
    restored.right = restored.left + (outer.right - outer.left);
    restored.bottom = restored.top + (outer.bottom - outer.top);
    // Still minimised, and not brought forward by it.
    placement.showCmd = SW_SHOWMINNOACTIVE;
    SetWindowPlacement(window, &placement);
}

// The frame of the restored place was computed, not measured: measured now, and mended where it
// does not scale as computed (Windows before 10 1607).
void OnRestored(HWND window) {
    const UINT dpi = RestoreDpi;
    RestoreDpi = 0;
    RECT outer{};
    if (dpi != 0 && GetWindowRect(window, &outer))
        FitClientArea(window, outer.left, outer.top, dpi);
}

// Moved to a monitor of another scale: the top-left Windows suggests, and everything scaled. Its
// suggested size is the old outer size scaled, a few pixels off, since a frame does not scale
// linearly.
void OnDpiChanged(HWND window, UINT dpi, const RECT& suggested) {
    if (IsIconic(window)) {
        FitRestoredPlace(window, dpi);
        RestoreDpi = dpi;
    } else {
        RestoreDpi = 0;
        FitClientArea(window, suggested.left, suggested.top, dpi);
    }
    LayOutControls(dpi);
    SetWindowIcons(window, dpi);
}

// The focus goes back to the control that had it when the window was last active.
void PassFocusOn() {
    const HWND last = ControlHandle(LastFocusedControl());
    if (last != nullptr && IsWindowEnabled(last) && IsWindowVisible(last))
        SetFocus(last);
}

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleTaskbarMessage(window, message, wParam))
        return 0;
    switch (message) {
    case WM_NCCREATE:
        EnableNonClientScaling(window);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return 0;
    case WM_DROPFILES: {
        WindowEvent dropped;
        dropped.kind = EventKind::FilesDropped;
        dropped.dropHandle = reinterpret_cast<std::uintptr_t>(reinterpret_cast<HDROP>(wParam));
        QueueWindowEvent(dropped);
        return 0;
    }
    case WM_CLOSE: {
        // Neither destroyed nor hidden: the loop ends and shutdown takes the window down.
        WindowEvent request;
        request.kind = EventKind::CloseRequest;
        QueueWindowEvent(request);
        return 0;
    }
    case WM_SETFOCUS:
        PassFocusOn();
        return 0;
    case WM_SIZE:
        if (wParam == SIZE_RESTORED && RestoreDpi != 0)
            OnRestored(window);
        return 0;
    case DpiChangedMessage:
        OnDpiChanged(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = MainWindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = MainWindowClass;
    RegisterClassExW(&windowClass);
}

// The outer rectangle for the client area at that DPI, cut to the screen and centred on it.
RECT MainWindowPlace(UINT dpi) {
    const RECT outer = OuterRectForClient(MainWindowStyle, ScaledToDpi(ClientWidth, dpi),
                                          ScaledToDpi(ClientHeight, dpi), dpi);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int width = std::min<int>(outer.right - outer.left, screenWidth);
    const int height = std::min<int>(outer.bottom - outer.top, screenHeight);
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    return RECT{left, top, left + width, top + height};
}

} // namespace

HWND MainWindowHandle() {
    return TheMainWindow;
}

void PreparePlatform(int, char**) {
    // Libraries are never looked for in the current folder.
    SetDllDirectoryW(L"");
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    // A single-threaded apartment for the shell's services, kept until the process ends.
    CoInitialize(nullptr);
    BecomeUiThread();
    RegisterMainWindowClass(GetModuleHandleW(nullptr));
}

bool BuildMainWindow() {
    DestroyMainWindow();
    // The system's DPI is the primary monitor's, where the window is centred.
    RECT place = MainWindowPlace(SystemDpi());
    const std::wstring title = WideFromCp936(MainWindowTitle);
    const HWND window =
        CreateWindowExW(0, MainWindowClass, title.c_str(), MainWindowStyle, place.left, place.top,
                        place.right - place.left, place.bottom - place.top, nullptr, nullptr,
                        GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        return false;
    TheMainWindow = window;
    const UINT dpi = WindowDpi(window);
    if (dpi != SystemDpi()) {
        place = MainWindowPlace(dpi);
        SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetWindowIcons(window, dpi);
    ShowWindow(window, SW_SHOWNORMAL);
    CreateControls(window);
    AnnotateFields();
    LayOutControls(dpi);
    CreateAccelerators();
    return true;
}

void MakeMainWindowTopmost() {
    if (TheMainWindow != nullptr)
        SetWindowPos(TheMainWindow, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

void AcceptFileDrops() {
    if (TheMainWindow == nullptr)
        return;
    DragAcceptFiles(TheMainWindow, TRUE);
    AllowDropMessages(TheMainWindow);
}

void DestroyMainWindow() {
    const HWND window = TheMainWindow;
    // Forgotten first: the reports the controls make while they go are nobody's, and a worker's
    // later call finds no control.
    TheMainWindow = nullptr;
    RestoreDpi = 0;
    ForgetControls();
    NoteFocusedControl(-1);
    DestroyAccelerators();
    ClearFieldAnnotations();
    if (window != nullptr)
        DestroyWindow(window);
    ReleaseControlFonts();
    ReleaseWindowIcons();
}
