#include "platform/win32/Win32Window.h"

#include "platform/win32/ResultAnnouncement.h"
#include "seam/WindowSystem.h"

#include <climits>

// Each operation looks its control up on the UI thread at the moment it runs, so a call that
// arrives after the window is gone finds nothing and changes nothing.

namespace {

std::wstring WindowText(HWND handle) {
    const int length = GetWindowTextLengthW(handle);
    if (length <= 0 || length > INT_MAX / 2 - 1)
        return {};
    // A rich edit may count a line break once and give it back as "\r\n": room for twice as many.
    const int room = 2 * length + 1;
    std::wstring text(static_cast<std::size_t>(room), L'\0');
    const int copied = GetWindowTextW(handle, text.data(), room);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace

std::string GetControlText(int control) {
    return RunOnUiThread([control] {
        const HWND handle = ControlHandle(control);
        if (handle == nullptr)
            return std::string();
        const std::wstring text = WindowText(handle);
        // The rich edit keeps its line breaks as "\r"; the program reads them as "\r\n".
        return Cp936FromWide(control == InputArea ? WithCrLfBreaks(text) : text);
    });
}

void SetControlText(int control, std::string_view text) {
    RunOnUiThread([control, text] {
        const HWND handle = ControlHandle(control);
        if (handle == nullptr)
            return;
        const std::wstring wide = WideFromCp936(text);
        if (control == InputArea) {
            // "\r", "\n" and "\r\n" are each one line break; "\r\n" is the form every rich edit
            // takes.
            SetWindowTextW(handle, WithCrLfBreaks(wide).c_str());
            return;
        }
        // A text set again unchanged is no news to announce.
        const bool changed = WindowText(handle) != wide;
        if (SetWindowTextW(handle, wide.c_str()) && changed)
            AnnounceNewText(control, wide);
    });
}

int GetOptionState(int control) {
    return RunOnUiThread([control] {
        const HWND handle = ControlHandle(control);
        if (handle == nullptr || !IsOptionButton(control))
            return 0;
        return (SendMessageW(handle, BM_GETCHECK, 0, 0) & BST_CHECKED) != 0 ? 1 : 0;
    });
}

void RunAsOneUiStep(const std::function<void()>& work) {
    CallOnUiThread(work);
}

void SelectOption(int control) {
    RunOnUiThread([control] { SelectOptionButton(control); });
}
