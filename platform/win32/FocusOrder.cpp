#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <iterator>

namespace {

int LastFocused = -1; // UI thread only

bool CanTakeFocus(HWND handle) {
    return handle != nullptr && IsWindowEnabled(handle) && IsWindowVisible(handle);
}

void GiveFocus(int control, HWND handle) {
    SetFocus(handle);
    // As in a dialog box: a field reached by the keyboard has its text selected, ready to copy.
    if (ControlTable[static_cast<std::size_t>(control)].kind == ControlKind::SingleLineEdit)
        SendMessageW(handle, EM_SETSEL, 0, -1);
}

} // namespace

void MoveFocus(bool forward) {
    const int count = static_cast<int>(FocusOrder.size());
    const int current = ControlOfHandle(GetFocus());
    const auto* found = std::find(FocusOrder.begin(), FocusOrder.end(), current);
    // With no control focused, the first (or last) one.
    int position = found == FocusOrder.end()
                       ? (forward ? -1 : count)
                       : static_cast<int>(std::distance(FocusOrder.begin(), found));
    for (int step = 0; step < count; ++step) {
        position = ((forward ? position + 1 : position - 1) % count + count) % count;
        const int control = FocusOrder[static_cast<std::size_t>(position)];
        const HWND handle = ControlHandle(control);
        if (CanTakeFocus(handle)) {
            GiveFocus(control, handle);
            return;
        }
    }
}

int LastFocusedControl() {
    return LastFocused;
}

void NoteFocusedControl(int control) {
    LastFocused = control;
}
