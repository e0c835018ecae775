#pragma once
// The drop messages let through to an elevated window.

#include <windows.h>

using MessageFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);

// Explorer runs at a lower integrity level than a program run as administrator, and Windows drops
// its messages to such a window unless the window lets them in. True when each one was let in.
bool AllowDropMessages(HWND window, MessageFilterFunction filter = ChangeWindowMessageFilterEx);
