// The window's icons on monitors of 120 and 192 dpi, where the icon file has no image of the size:
// each must be a larger image drawn down, not a smaller one blown up (blurred). Compared with the
// icon's drawing rendered at that size (by run-window-tests.sh, into VELORIN_ICON_REFERENCES).

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"

#include "PreparedLayer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr UINT DpiChanged = 0x02E0; // WM_DPICHANGED

struct Picture {
    int side = 0;
    std::vector<std::uint8_t> pixels; // blue, green, red, alpha; top row first
};

Picture PictureOf(HICON icon) {
    Picture picture;
    ICONINFO parts{};
    if (icon == nullptr || !GetIconInfo(icon, &parts))
        return picture;
    BITMAP colour{};
    if (parts.hbmColor != nullptr && GetObjectW(parts.hbmColor, sizeof colour, &colour) != 0) {
        picture.side = colour.bmWidth;
        picture.pixels.resize(static_cast<std::size_t>(picture.side) * picture.side * 4);
        BITMAPINFO format{};
        format.bmiHeader = {
            sizeof(BITMAPINFOHEADER), picture.side, -picture.side, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        const HDC screen = GetDC(nullptr);
        if (GetDIBits(screen, parts.hbmColor, 0, static_cast<UINT>(picture.side),
                      picture.pixels.data(), &format, DIB_RGB_COLORS) != picture.side)
            picture.pixels.clear();
        ReleaseDC(nullptr, screen);
    }
    DeleteObject(parts.hbmColor);
    DeleteObject(parts.hbmMask);
    return picture;
}

std::vector<std::uint8_t> Rendering(int side) {
    const char* folder = std::getenv("VELORIN_ICON_REFERENCES");
    if (folder == nullptr)
        return {};
    std::ifstream file(std::string("Z:") + folder + "/" + std::to_string(side) + ".bgra",
                       std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The mean difference of the two pictures per channel, colours weighted by alpha (0 to 255).
double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double sum = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c)
            sum += std::abs(a[i + c] * a[i + 3] - b[i + c] * b[i + 3]) / 255.0;
        sum += std::abs(a[i + 3] - b[i + 3]);
    }
    return sum / static_cast<double>(a.size());
}

using WindowIcons = MainWindowTest;

TEST_F(WindowIcons, AtEveryScaleAreTheDrawingAtTheirSize) {
    ASSERT_TRUE(BuildMainWindow());
    const HWND window = MainWindowHandle();
    for (const UINT dpi : {120u, 192u}) {
        RECT place{};
        GetWindowRect(window, &place);
        SendMessageW(window, DpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&place));
        // Windows' icon sizes: 16 and 32 px at 96 dpi.
        for (const auto& [which, side] : {std::pair{ICON_SMALL, MulDiv(16, dpi, 96)},
                                          std::pair{ICON_BIG, MulDiv(32, dpi, 96)}}) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(side) + " px");
            const Picture icon =
                PictureOf(reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0)));
            ASSERT_EQ(icon.side, side);
            const std::vector<std::uint8_t> drawing = Rendering(side);
            ASSERT_EQ(drawing.size(), icon.pixels.size()) << "no rendering of the drawing";
            // Resampling differs from a rendering at the size along the edges, whose share of
            // the picture shrinks with its side. Measured: drawn down 7.5 at 20 px, 3.1 at 40, 0.2
            // at 64; a smaller image blown up 21, 10 and 7.4.
            EXPECT_LT(MeanDifference(icon.pixels, drawing), 160.0 / side);
        }
    }
}

} // namespace
