// The taskbar progress on Windows: workers post their values to the main window, whose UI thread
// sets them on the taskbar button once the shell has made it.

#include "platform/win32/TaskbarButton.h"

#include "seam/TaskbarProgress.h"

#include <shobjidl.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Progress in ten-thousandths of the file, and the value that stands for none.
constexpr WPARAM ProgressTotal = 10000;
constexpr WPARAM NoProgress = ~WPARAM{0};

UINT ButtonCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

UINT ProgressMessage() {
    static const UINT message = RegisterWindowMessageW(L"VelorinHashTaskbarProgress");
    return message;
}

// Where workers post: the main window from its creation to its destruction.
std::atomic<HWND> ProgressWindow{nullptr};

struct TaskbarRelease {
    void operator()(ITaskbarList3* taskbar) const { taskbar->Release(); }
};

// UI thread only. The value is kept while there is no button yet, and shown when it comes.
std::unique_ptr<ITaskbarList3, TaskbarRelease> Taskbar;
WPARAM Shown = NoProgress;

void ShowOnButton(HWND window) {
    if (!Taskbar)
        return;
    if (Shown == NoProgress)
        Taskbar->SetProgressState(window, TBPF_NOPROGRESS);
    else
        Taskbar->SetProgressValue(window, Shown, ProgressTotal);
}

// Also sent again when Explorer restarts: the new button gets a fresh interface.
void OnButtonCreated(HWND window) {
    ITaskbarList3* taskbar = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&taskbar))))
        return;
    Taskbar.reset(taskbar);
    if (FAILED(Taskbar->HrInit())) {
        Taskbar.reset();
        return;
    }
    ShowOnButton(window);
}

void PostProgress(WPARAM value) {
    const HWND window = ProgressWindow.load();
    if (window != nullptr)
        PostMessageW(window, ProgressMessage(), value, 0);
}

} // namespace

bool HandleTaskbarMessage(HWND window, UINT message, WPARAM wParam) {
    switch (message) {
    case WM_CREATE:
        // Run as administrator, the window would not hear the shell's lower-integrity message.
        ChangeWindowMessageFilterEx(window, ButtonCreatedMessage(), MSGFLT_ALLOW, nullptr);
        ProgressWindow.store(window);
        return false;
    case WM_DESTROY:
        ProgressWindow.store(nullptr);
        Taskbar.reset();
        Shown = NoProgress;
        return false;
    default:
        if (message == ButtonCreatedMessage()) {
            OnButtonCreated(window);
            return true;
        }
        if (message == ProgressMessage()) {
            Shown = wParam;
            ShowOnButton(window);
            return true;
        }
        return false;
    }
}

void ShowTaskbarProgress(double fraction) {
    PostProgress(static_cast<WPARAM>(std::clamp(fraction, 0.0, 1.0) * ProgressTotal + 0.5));
}

void ClearTaskbarProgress() {
    PostProgress(NoProgress);
}
