#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <iterator>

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
    const int count = static_cast<int>(FocusOrder.size());
    const int current = ControlOfHandle(GetFocus());
    const auto* found = std::find(FocusOrder.begin(), FocusOrder.end(), current);
    // With no control focused, the first (or last) one.
    int position = found == FocusOrder.end()
                       ? (forward ? -1 : count)
                       : static_cast<int>(std::distance(FocusOrder.begin(), found));
    for (int step = 0; step < count; ++step) {
        position = ((forward ? position + 1 : position - 1) % count + count) % count;
        const HWND handle = ControlHandle(FocusOrder[static_cast<std::size_t>(position)]);
        if (CanTakeFocus(handle)) {
            GiveFocus(handle);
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
