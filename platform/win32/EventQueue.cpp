#include "platform/win32/Win32Window.h"

#include "seam/WindowSystem.h"

#include <deque>
#include <iterator>
#include <memory>

namespace {

// Every report and drop in order of arrival; nothing is merged or dropped, so every drop reaches
// the file intake, which alone releases it. UI thread only.
std::deque<WindowEvent> PendingEvents;

struct AcceleratorsDeleter {
    void operator()(HACCEL table) const { DestroyAcceleratorTable(table); }
};
std::unique_ptr<std::remove_pointer_t<HACCEL>, AcceleratorsDeleter> Accelerators;

bool KeyHeld(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// InputArea types a plain Tab itself; Shift+Tab still leaves it.
bool IsTabForInputArea(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB)
        return false;
    if (KeyHeld(VK_SHIFT) || KeyHeld(VK_CONTROL) || KeyHeld(VK_MENU))
        return false;
    const HWND inputArea = ControlHandle(InputArea);
    return inputArea != nullptr && GetFocus() == inputArea &&
           (GetWindowLongPtrW(inputArea, GWL_STYLE) & ES_READONLY) == 0;
}

bool TranslatedByAccelerators(MSG& message) {
    const HWND window = MainWindowHandle();
    if (window == nullptr || !Accelerators)
        return false;
    if (message.hwnd != window && !IsChild(window, message.hwnd))
        return false;
    if (IsTabForInputArea(message))
        return false;
    return TranslateAcceleratorW(window, Accelerators.get(), &message) != 0;
}

bool TakePendingEvent(WindowEvent& event) {
    if (PendingEvents.empty())
        return false;
    event = PendingEvents.front();
    PendingEvents.pop_front();
    return true;
}

} // namespace

void QueueWindowEvent(const WindowEvent& event) {
    const bool wasEmpty = PendingEvents.empty();
    PendingEvents.push_back(event);
    // A report made while a worker's call ran inside GetMessageW would otherwise wait there for
    // the next message.
    if (wasEmpty)
        WakeUiThread();
}

void QueueControlEvent(int control, std::uint16_t notification) {
    WindowEvent event;
    event.kind = EventKind::ControlEvent;
    event.control = control;
    event.notification = notification;
    QueueWindowEvent(event);
}

void CreateAccelerators() {
    // Virtual keys, no menu highlight: the window is no dialog box, so nothing else moves the
    // focus.
    ACCEL entries[] = {
        {FVIRTKEY | FNOINVERT, VK_TAB, NextControlCommand},
        {FVIRTKEY | FNOINVERT | FSHIFT, VK_TAB, PreviousControlCommand},
    };
    Accelerators.reset(CreateAcceleratorTableW(entries, static_cast<int>(std::size(entries))));
}

void DestroyAccelerators() {
    Accelerators.reset();
}

WindowEvent WaitEvent() {
    WindowEvent event;
    if (TakePendingEvent(event))
        return event;
    // Sleeps in the platform's wait: no timer, no polling.
    MSG message{};
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        // A quit message or a broken queue: nothing more can come, so the loop must end.
        event.kind = EventKind::CloseRequest;
        return event;
    }
    if (!TranslatedByAccelerators(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (TakePendingEvent(event))
        return event;
    return WindowEvent{};
}
