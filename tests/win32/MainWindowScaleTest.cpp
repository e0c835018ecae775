// The main window on a monitor of another scale: WM_DPICHANGED sent as Windows sends it when the
// window moves to a monitor of that DPI, with the system's DPI another one (the prefix sets it),
// and the live window read back against the tests' own table of the window, scaled. Wine has one
// DPI for every monitor, so the message is the only way to reach this path there.

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"

#include "PreparedLayer.h"
#include "WindowTable.h"

#include <gtest/gtest.h>
#include <richedit.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr UINT DpiChanged = 0x02E0; // WM_DPICHANGED

// Pixels at 96 dpi at another DPI, to the nearest pixel.
int Scaled(int pixels, UINT dpi) {
    return (pixels * static_cast<int>(dpi) * 2 + 96) / (2 * 96);
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

LOGFONTW FontOf(HWND control) {
    LOGFONTW face{};
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (font != nullptr)
        GetObjectW(font, sizeof face, &face);
    return face;
}

// The control's own text in the control's own font.
SIZE TextExtent(HWND control) {
    wchar_t text[256]{};
    const int length = GetWindowTextW(control, text, 256);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HDC context = GetDC(control);
    const HGDIOBJ previous = SelectObject(context, font);
    SIZE extent{};
    GetTextExtentPoint32W(context, text, length, &extent);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return extent;
}

// The rich edit's face and height, in twips of the screen's DPI, for what it shows and what is
// typed into it.
void ExpectCharacterFormat(HWND richEdit, const wchar_t* face, int pixelHeight) {
    const int twipsPerPixel = 1440 / ScreenDpi();
    for (const WPARAM which : {WPARAM{SCF_DEFAULT}, WPARAM{SCF_SELECTION}}) {
        SCOPED_TRACE(which == SCF_DEFAULT ? "default format" : "format of the text");
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        SendMessageW(richEdit, EM_GETCHARFORMAT, which, reinterpret_cast<LPARAM>(&format));
        ASSERT_TRUE(format.dwMask & CFM_SIZE);
        EXPECT_NEAR(format.yHeight, std::abs(pixelHeight) * 1440 / ScreenDpi(), twipsPerPixel);
        EXPECT_EQ(std::wstring(format.szFaceName), std::wstring(face));
    }
}

// What Windows suggests: the outer rectangle scaled by the change of DPI, at the same top-left.
RECT SuggestedRect(HWND window, UINT from, UINT to) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const int width =
        MulDiv(outer.right - outer.left, static_cast<int>(to), static_cast<int>(from));
    const int height =
        MulDiv(outer.bottom - outer.top, static_cast<int>(to), static_cast<int>(from));
    return RECT{outer.left, outer.top, outer.left + width, outer.top + height};
}

void ExpectLaidOutFor(HWND window, UINT dpi, const WindowTable& table) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, Scaled(table.clientWidth, dpi));
    EXPECT_EQ(client.bottom, Scaled(table.clientHeight, dpi));

    LOGFONTW stock{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof stock, &stock);
    // The stock font is made for the system's DPI.
    const int fontHeight = MulDiv(stock.lfHeight, static_cast<int>(dpi), ScreenDpi());
    for (const TableControl& spec : table.controls) {
        SCOPED_TRACE(spec.name);
        const HWND control = GetDlgItem(window, spec.id);
        ASSERT_NE(control, nullptr);
        RECT place{};
        GetWindowRect(control, &place);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
        EXPECT_NEAR(place.left, Scaled(spec.x, dpi), 1);
        EXPECT_NEAR(place.top, Scaled(spec.y, dpi), 1);
        EXPECT_NEAR(place.right - place.left, Scaled(spec.width, dpi), 1);
        EXPECT_NEAR(place.bottom - place.top, Scaled(spec.height, dpi), 1);
        // The rich edit keeps its font as a character format, not for WM_GETFONT.
        if (spec.kind == "richedit") {
            ExpectCharacterFormat(control, stock.lfFaceName, fontHeight);
            continue;
        }
        EXPECT_NEAR(FontOf(control).lfHeight, fontHeight, 1);
        const SIZE text = TextExtent(control);
        int room = place.right - place.left;
        if (spec.kind == "button")
            room -= Scaled(4, dpi); // the frame, 2 px of 96 on each side
        else if (spec.kind == "option")
            room -= Scaled(16, dpi); // the circle and the gap after it
        else if (spec.kind == "edit")
            continue; // an edit scrolls its text
        EXPECT_LE(text.cx, room) << "the text is cut";
        EXPECT_LE(text.cy, place.bottom - place.top) << "the text is cut";
    }
}

int Width(const RECT& rect) {
    return rect.right - rect.left;
}
int Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

enum class WhileScaled { Shown, Minimised };

// Moves through every DPI a monitor may have, each change from the one before. A minimised
// window is restored after each change: at its place from before, with the new scale's size.
void ExpectEveryScale(WhileScaled state = WhileScaled::Shown) {
    const WindowTable table = ReadWindowTable();
    ASSERT_FALSE(table.controls.empty()) << VELORIN_WINDOW_TABLE;
    ASSERT_TRUE(BuildMainWindow());
    const HWND window = MainWindowHandle();
    UINT from = static_cast<UINT>(ScreenDpi());
    for (const UINT dpi : {96u, 120u, 144u, 192u, 96u}) {
        RECT before{};
        GetWindowRect(window, &before);
        if (state == WhileScaled::Minimised) {
            ShowWindow(window, SW_MINIMIZE);
            ASSERT_TRUE(IsIconic(window));
        }
        // For a minimised window Windows scales the icon's rectangle.
        RECT suggested = SuggestedRect(window, from, dpi);
        SendMessageW(window, DpiChanged, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (state == WhileScaled::Minimised) {
            ASSERT_TRUE(GetWindowPlacement(window, &placement));
            ShowWindow(window, SW_RESTORE);
            ASSERT_FALSE(IsIconic(window));
            suggested = before;
        }
        RECT outer{};
        GetWindowRect(window, &outer);
        if (state == WhileScaled::Minimised && dpi != from) {
            // Already while minimised, the place to restore to is nearer the new size than the
            // old: what Windows' restoring shows, and is no more than mended by the window after.
            const RECT& restored = placement.rcNormalPosition;
            EXPECT_EQ(restored.left, before.left);
            EXPECT_EQ(restored.top, before.top);
            EXPECT_LT(std::abs(Width(restored) - Width(outer)),
                      std::abs(Width(before) - Width(outer)));
            EXPECT_LT(std::abs(Height(restored) - Height(outer)),
                      std::abs(Height(before) - Height(outer)));
        }
        EXPECT_EQ(outer.left, suggested.left);
        EXPECT_EQ(outer.top, suggested.top);
        ExpectLaidOutFor(window, dpi, table);
        from = dpi;
    }
    DestroyMainWindow();
}

// The functions that Windows 10 1607 added, each hidden or replaced for a test.
constexpr const char* Windows10Functions[] = {"GetDpiForWindow", "GetDpiForSystem",
                                              "AdjustWindowRectExForDpi", "GetSystemMetricsForDpi",
                                              "EnableNonClientDpiScaling"};

std::vector<HWND> NonClientScalingAskedFor;
BOOL WINAPI RecordNonClientScaling(HWND window) {
    NonClientScalingAskedFor.push_back(window);
    return TRUE;
}

class MainWindowScale : public MainWindowTest {
  protected:
    void TearDown() override {
        MainWindowTest::TearDown();
        RestoreSystemFunctions();
    }
};

TEST_F(MainWindowScale, LaidOutAgainForEveryDpiWithTheFunctionsOfWindows10) {
    ExpectEveryScale();
}

// Windows 8.1 and 10 before 1607: per-monitor v1 without any of Windows 10's functions.
TEST_F(MainWindowScale, LaidOutAgainForEveryDpiWithTheFunctionsOfWindows81) {
    for (const char* name : Windows10Functions)
        ReplaceSystemFunction(name, nullptr);
    ExpectEveryScale();
}

TEST_F(MainWindowScale, RestoredAtTheDpiItWasGivenWhileMinimisedWithTheFunctionsOfWindows10) {
    ExpectEveryScale(WhileScaled::Minimised);
}

TEST_F(MainWindowScale, RestoredAtTheDpiItWasGivenWhileMinimisedWithTheFunctionsOfWindows81) {
    for (const char* name : Windows10Functions)
        ReplaceSystemFunction(name, nullptr);
    ExpectEveryScale(WhileScaled::Minimised);
}

// Windows 8.1 tells a monitor's DPI only through shcore.dll: here its monitor is at 125 %.
HRESULT WINAPI MonitorAt120Dpi(HMONITOR, int kind, UINT* x, UINT* y) {
    if (kind != 0) // MDT_EFFECTIVE_DPI
        return E_INVALIDARG;
    *x = *y = 120;
    return S_OK;
}

TEST_F(MainWindowScale, StartsAtItsMonitorsDpiWithTheFunctionsOfWindows81) {
    for (const char* name : Windows10Functions)
        ReplaceSystemFunction(name, nullptr);
    ReplaceSystemFunction("GetDpiForMonitor", reinterpret_cast<void*>(&MonitorAt120Dpi));
    const WindowTable table = ReadWindowTable();
    ASSERT_TRUE(BuildMainWindow());
    ExpectLaidOutFor(MainWindowHandle(), 120, table);
}

// Windows 10 1607 scales the frame of a per-monitor v1 window only when asked as it is made.
TEST_F(MainWindowScale, AsksForTheFrameToScaleWhereWindowsCan) {
    NonClientScalingAskedFor.clear();
    ReplaceSystemFunction("EnableNonClientDpiScaling",
                          reinterpret_cast<void*>(&RecordNonClientScaling));
    ASSERT_TRUE(BuildMainWindow());
    EXPECT_EQ(NonClientScalingAskedFor, std::vector<HWND>{MainWindowHandle()});
}

} // namespace
