#include "platform/win32/Win32Window.h"

#include <memory>

namespace {

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

constexpr WORD IconResource = 1;
OwnedIcon SmallIcon; // UI thread only
OwnedIcon BigIcon;

// The image of the program's icon nearest to the size, so that nothing is stretched from 32 px.
OwnedIcon IconOfSize(int width, int height) {
    return OwnedIcon(
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IconResource),
                                      IMAGE_ICON, width, height, LR_DEFAULTCOLOR)));
}

void SetIcon(HWND window, WPARAM which, OwnedIcon& kept, OwnedIcon icon) {
    if (!icon)
        return;
    SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon.get()));
    // The icon of the last DPI goes only once the window has let go of it.
    kept = std::move(icon);
}

} // namespace

void SetWindowIcons(HWND window, UINT dpi) {
    SetIcon(window, ICON_SMALL, SmallIcon,
            IconOfSize(SystemMetricForDpi(SM_CXSMICON, dpi), SystemMetricForDpi(SM_CYSMICON, dpi)));
    SetIcon(window, ICON_BIG, BigIcon,
            IconOfSize(SystemMetricForDpi(SM_CXICON, dpi), SystemMetricForDpi(SM_CYICON, dpi)));
}

void ReleaseWindowIcons() {
    SmallIcon.reset();
    BigIcon.reset();
}
