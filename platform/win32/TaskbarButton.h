#pragma once
// The progress bar of the main window's taskbar button.

#include <windows.h>

// Called by the main window's procedure before anything else with every message it gets; true
// when the message was the taskbar's and is fully handled. UI thread.
bool HandleTaskbarMessage(HWND window, UINT message, WPARAM wParam);
