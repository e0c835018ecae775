#pragma once
// What the files of the Win32 window layer share: the main window, its controls, the event queue,
// the hop to the UI thread and text conversion at the control edge. Only this layer includes it.

#include "ground/ControlTable.h"
#include "ground/WindowEvent.h"
#include "os/windows/WideText.h"

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

// --- The window and its controls (UI thread) ---
HWND MainWindowHandle();          // nullptr before BuildMainWindow and after DestroyMainWindow
HWND ControlHandle(int control);  // nullptr for an absent control and once the window is gone
int ControlOfHandle(HWND handle); // -1 when the handle is none of the controls
// Creates the controls of the table in identifier order; one that cannot be made stays absent.
void CreateControls(HWND window);
void ForgetControls();
bool IsOptionButton(int control);
// Selects the option button and clears the others of its group.
void SelectOptionButton(int control);
// Gives an option button (already made) the font, or a narrower cut of it where its text would
// not fit the button's width at that DPI.
void FitOptionText(const ControlSpec& spec, HWND option, HFONT font, UINT dpi);
// Frees those fonts; only once the controls that use them are destroyed.
void ReleaseOptionFonts();

// --- Display scale (UI thread) ---
// The control table's places and sizes are those of 96 dpi; the stock font is the system DPI's.
inline constexpr UINT BaseDpi = 96;
UINT SystemDpi();
// The DPI of the monitor the window is on; the system's where Windows cannot tell.
UINT WindowDpi(HWND window);
// In WM_NCCREATE: per-monitor v1 (Windows 10 1607) scales the frame only when asked; later systems
// do it by themselves, earlier ones cannot.
void EnableNonClientScaling(HWND window);
// For tests of older systems: the run-time look-up of a system function by that name finds the
// replacement instead, or nothing where it is null. Before the window is made.
void ReplaceSystemFunction(const char* name, void* replacement);
void RestoreSystemFunctions();
int ScaledToDpi(int pixels, UINT dpi);
// The outer rectangle of a window of that style and client size, no menu, at that DPI.
RECT OuterRectForClient(DWORD style, int width, int height, UINT dpi);
int SystemMetricForDpi(int index, UINT dpi);
// Places every control and gives it the font, both at that DPI; again when the DPI changes.
void LayOutControls(UINT dpi);
// Frees the fonts made for a DPI; only once the controls that use them are destroyed.
void ReleaseControlFonts();
// The window's small and big icons, at the sizes of that DPI.
void SetWindowIcons(HWND window, UINT dpi);
void ReleaseWindowIcons();

// --- Keyboard focus (UI thread) ---
// The next (or previous) control of the focus order that can take the focus, wrapping around.
void MoveFocus(bool forward);
// The control that had the focus last, or -1; the main window passes its focus on to it.
int LastFocusedControl();
void NoteFocusedControl(int control);
// True while an option button handles its own focus gain: the click it reports then is no click.
bool OptionTakingFocus(int control);

// --- Events (UI thread) ---
void QueueWindowEvent(const WindowEvent& event);
void QueueControlEvent(int control, std::uint16_t notification);
// The Tab and Shift+Tab commands of the accelerator table.
inline constexpr WORD NextControlCommand = 0x7001;
inline constexpr WORD PreviousControlCommand = 0x7002;
void CreateAccelerators();
void DestroyAccelerators();

// --- The UI thread ---
// Notes the calling thread as the UI thread and makes the window through which other threads hand
// it work.
void BecomeUiThread();
bool OnUiThread();
// Makes the UI thread's wait return, so that it sees events queued while it slept.
void WakeUiThread();
// Runs work on the UI thread, directly there, else through one SendMessage that waits for it. An
// exception of the work reaches the caller. Before BecomeUiThread nothing runs.
void CallOnUiThread(const std::function<void()>& work);

template <class Work> auto RunOnUiThread(Work work) -> decltype(work()) {
    using Result = decltype(work());
    if constexpr (std::is_void_v<Result>) {
        CallOnUiThread(work);
    } else {
        Result result{};
        CallOnUiThread([&] { result = work(); });
        return result;
    }
}

// --- Text at the control edge: code page 936 through os/windows/WideText.h, and line breaks ---
// Every line break ("\r\n", "\r" or "\n") as "\r\n".
std::wstring WithCrLfBreaks(std::wstring_view text);
