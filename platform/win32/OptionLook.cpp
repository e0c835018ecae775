#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// Kept until the controls that use them are gone. UI thread only.
std::array<OwnedFont, ControlCount> NarrowFonts;

// The width the option needs: its circle, the gap after it and its text in the given font.
int NeededWidth(HWND option, HFONT font, const std::wstring& text, UINT dpi) {
    const HDC context = GetDC(option);
    if (context == nullptr)
        return 0;
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE extent{};
    GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(context, previous);
    ReleaseDC(option, context);
    return SystemMetricForDpi(SM_CXMENUCHECK, dpi) + 2 * SystemMetricForDpi(SM_CXEDGE, dpi) +
           extent.cx;
}

int AverageCharWidth(HWND option, HFONT font) {
    const HDC context = GetDC(option);
    if (context == nullptr)
        return 0;
    const HGDIOBJ previous = SelectObject(context, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(option, context);
    return metrics.tmAveCharWidth;
}

} // namespace

// The option buttons are narrow for their texts in some system fonts: such an option gets a
// narrower cut of the same font, only as far as its text needs to fit.
void FitOptionText(const ControlSpec& spec, HWND option, HFONT font, UINT dpi) {
    OwnedFont& narrowed = NarrowFonts[static_cast<std::size_t>(spec.id)];
    const std::wstring text = WideFromCp936(spec.text);
    const int width = ScaledToDpi(spec.width, dpi);
    LOGFONTW face{};
    const int average = AverageCharWidth(option, font);
    if (NeededWidth(option, font, text, dpi) <= width || average <= 0 ||
        GetObjectW(font, sizeof face, &face) == 0) {
        SendMessageW(option, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        narrowed.reset();
        return;
    }
    // One step of the average width at a time, no further than half of it.
    const int narrowest = std::max(1, average / 2);
    for (int narrowedWidth = average - 1; narrowedWidth >= narrowest; --narrowedWidth) {
        face.lfWidth = narrowedWidth;
        OwnedFont narrower(CreateFontIndirectW(&face));
        if (!narrower)
            break;
        if (NeededWidth(option, narrower.get(), text, dpi) <= width || narrowedWidth == narrowest) {
            SendMessageW(option, WM_SETFONT, reinterpret_cast<WPARAM>(narrower.get()), TRUE);
            narrowed = std::move(narrower);
            return;
        }
    }
    SendMessageW(option, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    narrowed.reset();
}

void ReleaseOptionFonts() {
    for (OwnedFont& font : NarrowFonts)
        font.reset();
}
