/*
 * Answers DPI questions for the window and its controls. It calls the newer per-DPI Windows
 * functions when they exist and falls back to older calls otherwise. Functions looks them all up
 * once and caches the pointers in Found. ReplaceSystemFunction and RestoreSystemFunctions let
 * tests swap in or hide a function by name and force a fresh lookup.
 */
#include "platform/win32/Win32Window.h"

#include <map>
#include <string>

namespace {

// The functions that scale by a given DPI. Windows 7 has none of them, 8.1 only GetDpiForMonitor
// (in shcore.dll), Windows 10 1607 the others: they are looked up at run time, here, and every
// caller has a fallback.
struct ScaleFunctions {
    UINT(WINAPI* dpiForWindow)(HWND) = nullptr;
    UINT(WINAPI* dpiForSystem)() = nullptr;
    BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
    int(WINAPI* systemMetricsForDpi)(int, UINT) = nullptr;
    BOOL(WINAPI* enableNonClientDpiScaling)(HWND) = nullptr;
    HRESULT(WINAPI* dpiForMonitor)(HMONITOR, int, UINT*, UINT*) = nullptr;
};

constexpr int EffectiveDpi = 0; // MDT_EFFECTIVE_DPI

// The tests' replacements of functions by name; a null one hides the function. UI thread only.
std::map<std::string, void*> Replacements;
bool LookedUp = false;
ScaleFunctions Found;

// A replacement registered under the name wins, even a null one. Otherwise the library's export is
// used, or null when the library did not load.
template <class Function> void LookUp(HMODULE library, const char* name, Function& function) {
    const auto replaced = Replacements.find(name);
    void* const address = replaced != Replacements.end() ? replaced->second
                          : library != nullptr
                              ? reinterpret_cast<void*>(GetProcAddress(library, name))
                              : nullptr;
    function = reinterpret_cast<Function>(address);
}

// From the system folder only; kept for the rest of the run.
HMODULE SystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder, length) + L'\\' + name).c_str());
}

// Found is cleared first, so no pointer from an earlier lookup survives a change to Replacements.
const ScaleFunctions& Functions() {
    if (LookedUp)
        return Found;
    LookedUp = true;
    Found = {};
    // Takes user32 without loading it. A null handle leaves every user32 pointer null unless a
    // replacement is registered.
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    LookUp(user, "GetDpiForWindow", Found.dpiForWindow);
    LookUp(user, "GetDpiForSystem", Found.dpiForSystem);
    LookUp(user, "AdjustWindowRectExForDpi", Found.adjustWindowRectExForDpi);
    LookUp(user, "GetSystemMetricsForDpi", Found.systemMetricsForDpi);
    LookUp(user, "EnableNonClientDpiScaling", Found.enableNonClientDpiScaling);
    // Only where GetDpiForWindow is missing: Windows 7 has no shcore.dll to load.
    if (Found.dpiForWindow == nullptr)
        LookUp(SystemLibrary(L"shcore.dll"), "GetDpiForMonitor", Found.dpiForMonitor);
    return Found;
}

} // namespace

void ReplaceSystemFunction(const char* name, void* replacement) {
    Replacements[name] = replacement;
    // The next call to Functions looks everything up again with this replacement applied.
    LookedUp = false;
}

void RestoreSystemFunctions() {
    Replacements.clear();
    LookedUp = false;
}

void EnableNonClientScaling(HWND window) {
    if (Functions().enableNonClientDpiScaling != nullptr)
        Functions().enableNonClientDpiScaling(window);
}

// The fallback reads the screen's vertical pixels per logical inch. It gives BaseDpi when no
// screen context can be had or the value is not positive.
UINT SystemDpi() {
    if (Functions().dpiForSystem != nullptr)
        return Functions().dpiForSystem();
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}

// Uses the window's own DPI, then its nearest monitor's effective DPI, then the system DPI. A zero
// or a failed call counts as unknown.
UINT WindowDpi(HWND window) {
    UINT dpi = 0;
    if (Functions().dpiForWindow != nullptr) {
        dpi = Functions().dpiForWindow(window);
    } else if (Functions().dpiForMonitor != nullptr) {
        UINT unused = 0;
        const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
        if (FAILED(Functions().dpiForMonitor(monitor, EffectiveDpi, &dpi, &unused)))
            dpi = 0;
    }
    return dpi != 0 ? dpi : SystemDpi();
}

// MulDiv rounds to the nearest value and works in 64 bits, so pixels times dpi cannot overflow.
// With dpi at twice BaseDpi, 10 becomes 20.
int ScaledToDpi(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(BaseDpi));
}

// Grows a client rect of width by height into the outer window rect, with no menu and no extended
// style. Left and top come back negative. The fallback measures the frame at the system DPI,
// whatever dpi is.
RECT OuterRectForClient(DWORD style, int width, int height, UINT dpi) {
    RECT outer{0, 0, width, height};
    if (Functions().adjustWindowRectExForDpi != nullptr)
        Functions().adjustWindowRectExForDpi(&outer, style, FALSE, 0, dpi);
    else
        AdjustWindowRect(&outer, style, FALSE);
    return outer;
}

// The fallback rescales the system-DPI metric: a metric of 20 with dpi 1.5 times SystemDpi gives
// 30.
int SystemMetricForDpi(int index, UINT dpi) {
    if (Functions().systemMetricsForDpi != nullptr)
        return Functions().systemMetricsForDpi(index, dpi);
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}
