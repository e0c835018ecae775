// An option button reached by Tab or Shift+Tab keeps the kind: Windows's own button reports a click
// when an option that is not selected gains the focus, and that click is not the user's. Wine's
// button makes no such click, so the test puts it in, from beneath the window layer's own handling,
// as the system's button procedure. The whole window layer is built and taken down as the program
// does.

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

WNDPROC SystemButton = nullptr;
int ClicksOnFocus = 0;

// Windows's button: an option (BS_RADIOBUTTON or BS_AUTORADIOBUTTON) that gains the focus other
// than by a mouse press, and is not selected, tells its parent it was clicked.
LRESULT CALLBACK WindowsButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(SystemButton, button, message, wParam, lParam);
    const LONG_PTR type = GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK;
    if (message == WM_SETFOCUS && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) &&
        GetCapture() != button && SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        ++ClicksOnFocus;
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
    return result;
}

// Buttons made from now on have Windows's behaviour beneath the window layer's subclass.
bool ActLikeWindowsButtons() {
    const HWND sample = CreateWindowExW(0, L"Button", L"", BS_RADIOBUTTON, 0, 0, 10, 10,
                                        HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (sample == nullptr)
        return false;
    SystemButton = reinterpret_cast<WNDPROC>(
        SetClassLongPtrW(sample, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowsButton)));
    DestroyWindow(sample);
    return SystemButton != nullptr;
}

void RestoreButtons() {
    const HWND sample = CreateWindowExW(0, L"Button", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    SetClassLongPtrW(sample, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(SystemButton));
    DestroyWindow(sample);
}

// What the window reported while it handled the input, in order: the program's loop runs until a
// close request queued behind the input.
std::vector<WindowEvent> ReportsOf(const std::function<void()>& input) {
    input();
    PostMessageW(MainWindowHandle(), WM_CLOSE, 0, 0);
    std::vector<WindowEvent> reports;
    for (WindowEvent event = WaitEvent(); event.kind != EventKind::CloseRequest;
         event = WaitEvent())
        if (event.kind == EventKind::ControlEvent)
            reports.push_back(event);
    return reports;
}

// Tab, or Shift+Tab, pressed in the focused control.
std::function<void()> TabKey(bool shift) {
    return [shift] {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    };
}

TEST(OptionFocusTest, ClickOfAnOptionGainingTheFocusKeepsTheKind) {
    PreparePlatform(0, nullptr);
    ASSERT_TRUE(ActLikeWindowsButtons());
    ASSERT_TRUE(BuildMainWindow());
    const HWND md5 = ControlHandle(Md5Option);
    const HWND sha1 = ControlHandle(Sha1Option);
    SelectOption(Md5Option);
    SetFocus(md5);
    ASSERT_EQ(GetFocus(), md5);

    EXPECT_TRUE(ReportsOf(TabKey(false)).empty()) << "a report of Sha1Option";
    EXPECT_EQ(GetFocus(), sha1) << "Tab moved the focus";
    EXPECT_EQ(ClicksOnFocus, 1) << "the button reported its click";
    EXPECT_EQ(GetOptionState(Md5Option), 1);
    EXPECT_EQ(GetOptionState(Sha1Option), 0);

    // The user's own click still chooses, and is reported.
    const auto clicked = ReportsOf([sha1] { SendMessageW(sha1, BM_CLICK, 0, 0); });
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].control, Sha1Option);
    EXPECT_EQ(clicked[0].notification, BN_CLICKED);
    EXPECT_EQ(GetOptionState(Sha1Option), 1);
    EXPECT_EQ(GetOptionState(Md5Option), 0);

    EXPECT_TRUE(ReportsOf(TabKey(true)).empty()) << "a report of Md5Option";
    EXPECT_EQ(GetFocus(), md5) << "Shift+Tab moved the focus";
    EXPECT_EQ(ClicksOnFocus, 2);
    EXPECT_EQ(GetOptionState(Sha1Option), 1);
    EXPECT_EQ(GetOptionState(Md5Option), 0);

    DestroyMainWindow();
    RestoreButtons();
}

} // namespace
