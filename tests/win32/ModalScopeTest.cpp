// Which windows a dialog or message box keeps disabled while it is open: every other visible,
// enabled top-level window of the calling thread, and exactly those are enabled again.

#include "platform/win32/ModalScope.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A top-level STATIC window of the calling thread with the given style, destroyed with the object;
// copying is deleted so that the handle is destroyed only once.
struct Window {
    HWND handle;
    explicit Window(DWORD style, bool enabled = true)
        : handle(CreateWindowExW(0, L"STATIC", L"", style, 0, 0, 40, 20, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr)) {
        // Passing false gives a visible window that is already disabled before any scope opens,
        // the one the scope must neither disable nor enable.
        EnableWindow(handle, enabled ? TRUE : FALSE);
    }
    ~Window() { DestroyWindow(handle); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

// A visible, enabled window of another thread, pumping its messages until the end of the test.
class OtherThreadsWindow {
  public:
    // Blocks on made_ until the thread has created its window and stored handle, so handle is set
    // once construction returns.
    OtherThreadsWindow()
        : made_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_([this] { Run(); }) {
        WaitForSingleObject(made_, INFINITE);
    }
    // The thread's Window is destroyed on that thread when Run returns after done_ is set; the
    // events are closed only after the join, since Run still waits on done_ until then.
    ~OtherThreadsWindow() {
        SetEvent(done_);
        thread_.join();
        CloseHandle(made_);
        CloseHandle(done_);
    }
    OtherThreadsWindow(const OtherThreadsWindow&) = delete;
    OtherThreadsWindow& operator=(const OtherThreadsWindow&) = delete;
    HWND handle = nullptr;

  private:
    // The loop returns only when done_ is signalled; pumping meanwhile lets the window handle
    // messages other threads send it instead of leaving the senders waiting.
    void Run() {
        Window window(WS_POPUP | WS_VISIBLE);
        handle = window.handle;
        SetEvent(made_);
        while (MsgWaitForMultipleObjects(1, &done_, FALSE, INFINITE, QS_ALLINPUT) !=
               WAIT_OBJECT_0) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
        }
    }
    // made_ and done_ are declared before thread_, so both events exist before the thread starts
    // running.
    HANDLE made_;
    HANDLE done_;
    std::thread thread_;
};

} // namespace

TEST(ModalScopeTest, DisablesExactlyTheVisibleEnabledWindowsOfItsThreadAndEnablesThemAgain) {
    OtherThreadsWindow otherThreads;
    Window shown(WS_POPUP | WS_VISIBLE);
    Window alsoShown(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Window alreadyDisabled(WS_POPUP | WS_VISIBLE, false);
    Window hidden(WS_POPUP);
    ASSERT_TRUE(shown.handle && alsoShown.handle && alreadyDisabled.handle && hidden.handle &&
                otherThreads.handle);
    // The foreground may stay elsewhere, so the checks below read it back rather than assume shown
    // is the owner.
    SetForegroundWindow(shown.handle);

    {
        // Disabling happens here, and enabling again happens at the closing brace, when the scope
        // is destroyed.
        ModalScope scope;
        // The owner is the foreground window when it is this process's, and stays enabled.
        const HWND foreground = GetForegroundWindow();
        DWORD process = 0;
        GetWindowThreadProcessId(foreground, &process);
        EXPECT_EQ(process == GetCurrentProcessId() ? foreground : nullptr, scope.Owner());
        // The other thread's window belongs to this process too, so if it were in front it would
        // be the owner, and the checks on this thread's windows would prove nothing.
        ASSERT_NE(otherThreads.handle, scope.Owner()) << "the other thread's window is in front";
        // Each of the two enabled, visible windows stays enabled only if it is the owner; for
        // example, if shown is in front, shown stays enabled and alsoShown is disabled.
        for (HWND window : {shown.handle, alsoShown.handle})
            EXPECT_EQ(window == scope.Owner(), IsWindowEnabled(window) != FALSE);
        EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.handle));
        EXPECT_TRUE(IsWindowEnabled(hidden.handle));
        EXPECT_TRUE(IsWindowEnabled(otherThreads.handle));
    }
    EXPECT_TRUE(IsWindowEnabled(shown.handle));
    EXPECT_TRUE(IsWindowEnabled(alsoShown.handle));
    EXPECT_FALSE(IsWindowEnabled(alreadyDisabled.handle)) << "enabled a window it never disabled";
    EXPECT_TRUE(IsWindowEnabled(hidden.handle));
    EXPECT_TRUE(IsWindowEnabled(otherThreads.handle));
}
