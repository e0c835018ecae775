#include "platform/win32/Win32Window.h"

#include <exception>

namespace {

constexpr UINT RunWorkMessage = WM_APP + 1;
constexpr UINT WakeMessage = WM_APP + 2;
constexpr wchar_t HopClassName[] = L"VelorinHashUiThreadHop";

// Written once by the UI thread before any other thread starts.
DWORD UiThreadId = 0;
// A message-only window of the UI thread that lives as long as the process: a worker's call never
// meets a destroyed window, whatever became of the main window meanwhile.
HWND HopWindow = nullptr;

struct Call {
    const std::function<void()>* work;
    std::exception_ptr failure;
};

LRESULT CALLBACK HopProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RunWorkMessage) {
        auto* call = reinterpret_cast<Call*>(lParam);
        try {
            (*call->work)();
        } catch (...) {
            call->failure = std::current_exception();
        }
        return 0;
    }
    // WakeMessage needs nothing: retrieving it is the point.
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

void BecomeUiThread() {
    UiThreadId = GetCurrentThreadId();
    if (HopWindow != nullptr)
        return;
    WNDCLASSEXW hopClass{};
    hopClass.cbSize = sizeof hopClass;
    hopClass.lpfnWndProc = HopProcedure;
    hopClass.hInstance = GetModuleHandleW(nullptr);
    hopClass.lpszClassName = HopClassName;
    RegisterClassExW(&hopClass);
    HopWindow = CreateWindowExW(0, HopClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                hopClass.hInstance, nullptr);
}

bool OnUiThread() {
    return UiThreadId != 0 && GetCurrentThreadId() == UiThreadId;
}

void WakeUiThread() {
    if (HopWindow != nullptr)
        PostMessageW(HopWindow, WakeMessage, 0, 0);
}

void CallOnUiThread(const std::function<void()>& work) {
    if (OnUiThread()) {
        work();
        return;
    }
    if (HopWindow == nullptr)
        return;
    // Carried out while the UI thread waits for messages, also inside a dialog's own loop.
    Call call{&work, nullptr};
    SendMessageW(HopWindow, RunWorkMessage, 0, reinterpret_cast<LPARAM>(&call));
    if (call.failure)
        std::rethrow_exception(call.failure);
}
