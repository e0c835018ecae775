#include "platform/win32/Win32Window.h"

namespace {

// The functions of Windows 10 that scale by a given DPI. Windows 7 and 8 lack them, so they are
// looked up once, here, and every caller has a fallback at the system's DPI.
struct ScaleFunctions {
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* dpiForSystem)() = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* systemMetricsForDpi)(int, UINT) = nullptr;
};

template <class Function> void LookUp(HMODULE library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const ScaleFunctions& Functions() {
    static const ScaleFunctions functions = [] {
        ScaleFunctions found;
        const HMODULE user = GetModuleHandleW(L"user32.dll");
        if (user == nullptr)
            return found;
        LookUp(user, "GetDpiForWindow", found.dpiForWindow);
        LookUp(user, "GetDpiForSystem", found.dpiForSystem);
        LookUp(user, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
        LookUp(user, "GetSystemMetricsForDpi", found.systemMetricsForDpi);
        return found;
    }();
    return functions;
}

} // namespace

UINT SystemDpi() {
    if (Functions().dpiForSystem != nullptr)
        return Functions().dpiForSystem();
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}

UINT WindowDpi(HWND window) {
    const UINT dpi = Functions().dpiForWindow != nullptr ? Functions().dpiForWindow(window) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

int ScaledToDpi(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(BaseDpi));
}

RECT OuterRectForClient(DWORD style, int width, int height, UINT dpi) {
    RECT outer{0, 0, width, height};
    if (Functions().adjustWindowRectExForDpi != nullptr)
        Functions().adjustWindowRectExForDpi(&outer, style, FALSE, 0, dpi);
    else
        AdjustWindowRect(&outer, style, FALSE);
    return outer;
}

int SystemMetricForDpi(int index, UINT dpi) {
    if (Functions().systemMetricsForDpi != nullptr)
        return Functions().systemMetricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}
