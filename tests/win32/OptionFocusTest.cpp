// An option button reached by Tab: Windows makes an option that gains the focus unselected report
// a click (Wine does not), which is no click of the user. Each option is told not to, and the
// buttons here are given the habit anyway, to show the window's own guard.

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"

#include "PreparedLayer.h"
#include "WindowTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr wchar_t OriginalProcedure[] = L"VelorinTestOriginalProcedure";
int ClicksOnFocus = 0;

LRESULT CALLBACK ClickOnFocus(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto original = reinterpret_cast<WNDPROC>(GetPropW(button, OriginalProcedure));
    const LRESULT result = CallWindowProcW(original, button, message, wParam, lParam);
    if (message == WM_SETFOCUS && SendMessageW(button, BM_GETCHECK, 0, 0) == BST_UNCHECKED) {
        ++ClicksOnFocus;
        SendMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    }
    return result;
}

// Every option button made while it is hooked gets the habit beneath the window layer's own
// handling, as the button class of Windows has it.
LRESULT CALLBACK OnCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const auto window = reinterpret_cast<HWND>(wParam);
        const CREATESTRUCTW& made = *reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
        wchar_t className[16]{};
        GetClassNameW(window, className, 16);
        if (lstrcmpiW(className, L"Button") == 0 && (made.style & BS_TYPEMASK) == BS_RADIOBUTTON) {
            SetPropW(window, OriginalProcedure,
                     reinterpret_cast<HANDLE>(GetWindowLongPtrW(window, GWLP_WNDPROC)));
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClickOnFocus));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

using OptionFocus = MainWindowTest;

// The buttons told, by BM_SETDONTCLICK with TRUE, not to click on their focus gain.
std::set<HWND> ToldNotToClick;
LRESULT CALLBACK OnSentMessage(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT& sent = *reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.message == 0x00F8 && sent.wParam == TRUE) // BM_SETDONTCLICK
        ToldNotToClick.insert(sent.hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(OptionFocus, EachOptionIsToldNotToClickOnItsFocusGain) {
    ToldNotToClick.clear();
    const HHOOK hook =
        SetWindowsHookExW(WH_CALLWNDPROC, OnSentMessage, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const bool built = BuildMainWindow();
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(built);
    const WindowTable table = ReadWindowTable();
    std::set<HWND> options;
    for (const TableControl& control : table.controls)
        if (control.kind == "option")
            options.insert(GetDlgItem(MainWindowHandle(), control.id));
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(ToldNotToClick, options);
}

TEST_F(OptionFocus, ReachedByTabItsClickLeavesTheKindAsItWas) {
    const WindowTable table = ReadWindowTable();
    const int md5 = ControlNamed(table, "Md5Option");
    const int sha1 = ControlNamed(table, "Sha1Option");
    ASSERT_GE(md5, 0);
    ASSERT_GE(sha1, 0);
    const HHOOK hook = SetWindowsHookExW(WH_CBT, OnCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const bool built = BuildMainWindow();
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(built);
    const HWND window = MainWindowHandle();
    SelectOption(md5);
    SetFocus(GetDlgItem(window, md5));
    ClicksOnFocus = 0;

    // Tab, as the accelerator table hands it to the window; Sha1Option follows Md5Option.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(NextControlCommand, 1), 0);
    ASSERT_EQ(GetFocus(), GetDlgItem(window, sha1));
    ASSERT_EQ(ClicksOnFocus, 1) << "the focus gain reported no click";
    EXPECT_EQ(SendMessageW(GetDlgItem(window, md5), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(GetDlgItem(window, sha1), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetOptionState(md5), 1);
    EXPECT_EQ(GetOptionState(sha1), 0);

    // A click of the user's own still chooses, and is reported.
    SendMessageW(GetDlgItem(window, sha1), BM_CLICK, 0, 0);
    EXPECT_EQ(GetOptionState(sha1), 1);
    EXPECT_EQ(GetOptionState(md5), 0);
    // Every report so far, up to a close request queued behind them.
    PostMessageW(window, WM_CLOSE, 0, 0);
    int optionReports = 0;
    for (WindowEvent event = WaitEvent(); event.kind != EventKind::CloseRequest;
         event = WaitEvent())
        if (event.kind == EventKind::ControlEvent &&
            (event.control == md5 || event.control == sha1)) {
            ++optionReports;
            EXPECT_EQ(event.control, sha1);
            EXPECT_EQ(event.notification, BN_CLICKED);
        }
    EXPECT_EQ(optionReports, 1);

    // Shift+Tab back onto Md5Option, now not selected: its click leaves SHA1.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(PreviousControlCommand, 1), 0);
    ASSERT_EQ(GetFocus(), GetDlgItem(window, md5));
    ASSERT_EQ(ClicksOnFocus, 2) << "the focus gain reported no click";
    EXPECT_EQ(GetOptionState(sha1), 1);
    EXPECT_EQ(GetOptionState(md5), 0);
}

} // namespace
