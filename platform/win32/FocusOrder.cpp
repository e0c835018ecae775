#include "platform/win32/Win32Window.h"

#include "ground/FocusWalk.h"

namespace {

int LastFocused = -1; // UI thread only

bool CanTakeFocus(HWND handle) {
    return handle != nullptr && IsWindowEnabled(handle) && IsWindowVisible(handle);
}

// The window is no dialog box: a field reached by Tab keeps its caret and selection as they were.
void GiveFocus(HWND handle) {
    SetFocus(handle);
}

} // namespace

void MoveFocus(bool forward) {
    const int next = NextFocusStop(ControlOfHandle(GetFocus()), forward, [](int control) {
        return CanTakeFocus(ControlHandle(control));
    });
    if (next >= 0)
        GiveFocus(ControlHandle(next));
}

int LastFocusedControl() {
    return LastFocused;
}

void NoteFocusedControl(int control) {
    LastFocused = control;
}
