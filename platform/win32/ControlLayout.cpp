#include "platform/win32/Win32Window.h"

#include <memory>

namespace {

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

OwnedFont ScaledFont; // the font of the controls at a DPI other than 96; UI thread only

// Windows makes the stock font for the system's DPI, which need not be the window's: a second
// monitor of another scale, or a scale changed since sign-in. So the stock font itself only at the
// system's DPI; elsewhere the same face at the height scaled from it.
HFONT FontForDpi(UINT dpi, OwnedFont& made) {
    const auto stock = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    const UINT systemDpi = SystemDpi();
    LOGFONTW face{};
    if (dpi == systemDpi || GetObjectW(stock, sizeof face, &face) == 0)
        return stock;
    face.lfHeight = MulDiv(face.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi));
    face.lfWidth = 0;
    made.reset(CreateFontIndirectW(&face));
    return made ? made.get() : stock;
}

} // namespace

void LayOutControls(UINT dpi) {
    OwnedFont made;
    const HFONT font = FontForDpi(dpi, made);
    for (const ControlSpec& spec : ControlTable) {
        const HWND control = ControlHandle(spec.id);
        if (control == nullptr)
            continue;
        SetWindowPos(control, nullptr, ScaledToDpi(spec.x, dpi), ScaledToDpi(spec.y, dpi),
                     ScaledToDpi(spec.width, dpi), ScaledToDpi(spec.height, dpi),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (spec.kind == ControlKind::OptionButton)
            FitOptionText(spec, control, font, dpi);
        else
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    // The font of the last DPI goes only once no control uses it.
    ScaledFont = std::move(made);
}

void ReleaseControlFonts() {
    ScaledFont.reset();
    ReleaseOptionFonts();
}
