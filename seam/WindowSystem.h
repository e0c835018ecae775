#pragma once
// The window-system operations the program calls. Two implementations link against this header:
// platform/qt (the real window) and platform/sim (in memory, for tests).
//
// Texts crossing this interface are code page 936 bytes; paths are the file system's native bytes.

#include "ground/ControlTable.h"
#include "ground/WindowEvent.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

// --- Start-up and shutdown (UI thread) ---
void PreparePlatform(int argc, char** argv);
// Creates and shows the main window, then its controls from ControlTable. False when no window.
bool BuildMainWindow();
void MakeMainWindowTopmost();
void AcceptFileDrops();
// Blocks until the next event; never polls.
WindowEvent WaitEvent();
void DestroyMainWindow();

// --- Control operations (any thread; a worker's call is carried out by the UI thread) ---
// On a control that does not exist they change nothing and an option reads 0.
std::string GetControlText(int control);
void SetControlText(int control, std::string_view text);
int GetOptionState(int control);
void SelectOption(int control);
// Runs work as one step of the UI thread: no event and no other thread's control operation comes
// between the operations it makes. Called on the UI thread it runs at once; a worker waits for it.
void RunAsOneUiStep(const std::function<void()>& work);

// --- Dropped files (UI thread) ---
std::size_t DroppedItemCount(DropHandle drop);
std::string DroppedItemName(DropHandle drop, std::size_t index); // native bytes
void ReleaseDrop(DropHandle drop);

// --- Dialogs and the browser ---
// Open dialog for one file, shown by the UI thread on the calling worker's behalf; the UI keeps
// running while the worker waits. A typed name in an existing folder is accepted. Empty on cancel.
std::string ShowOpenDialog(std::string_view title);

struct FileFilter {
    std::string_view description; // code page 936
    std::string_view pattern;     // e.g. "*.txt"
};
struct SaveDialogAnswer {
    std::string path;     // native bytes; empty when the dialog ended without a name
    int filterIndex = -1; // 0-based index of the filter selected at closing; -1 without a name
};
// Modal save dialog on the UI thread: first filter selected, no default suffix, no overwrite
// question; a typed name in an existing folder, kept as typed whatever filter is chosen.
SaveDialogAnswer ShowSaveDialog(std::string_view title, std::span<const FileFilter> filters);

// Modal, one OK button, no icon.
void ShowMessageBox(std::string_view title, std::string_view text);
