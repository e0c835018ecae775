#pragma once
// How far a file digest has read, shown on the program's taskbar button, or on its launcher in a
// dock, where the desktop shows such a thing; nothing in the window changes. Each window layer
// provides it.
//
// Any thread, and the caller is never held up: the value is handed to the UI thread, which shows
// the latest value it finds. Failures and a desktop without such a display are ignored.

// fraction: 0 to 1 of the file read.
void ShowTaskbarProgress(double fraction);
// No progress shown any more.
void ClearTaskbarProgress();
