#pragma once
// Scripting side of the in-memory window system that behaviour tests link instead of the real
// window. The window-system operations themselves are those of seam/WindowSystem.h.
//
// User actions queue the reports the real window would make, in the same order; tests then take
// them with WaitEvent and hand them to DispatchEvent. Thread-safe.
//
// As in the real window, a user action taken while reports are still queued takes effect when the
// UI thread reaches it, after those reports have been taken: after Click(InputArea), typed text
// appears only once InputArea's focus report is taken, and an option clicked away from InputArea
// becomes selected only after InputArea's focus-lost report. With nothing queued it takes effect
// at once. InputArea gives every line break back as "\r\n". Text set by the program queues no
// report. WaitEvent on an empty queue waits for a report (from any thread) and gives an
// OtherEvent after 10 s instead of hanging a test.

#include "seam/WindowSystem.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A fresh window as start-up leaves it: controls with their creation texts, Md5Option selected,
// InputHint in InputArea, no focus, empty queue, no scripted answers, nothing recorded.
// (Program-wide values of the subsystems are theirs to reset.)
void Reset();

// --- Events ---
void PushEvent(const WindowEvent& event);
bool HasEvent();

// --- User actions, queuing the reports in the real window's order ---
// Moves the keyboard focus: InputArea reports losing it, then the new control reports gaining it
// (push and option buttons report nothing on focus). nullopt: focus leaves the window.
void Focus(std::optional<int> control);
std::optional<int> FocusedControl();
// Mouse click: the focus moves to the control first (labels take none), then a push button reports
// its click; an option button becomes the selected one of its group and reports its click.
void Click(int control);
// Text typed or pasted into a control by the user, replacing its text (code page 936 bytes).
// The control takes the focus first; read-only fields, buttons and labels take no typing.
// InputArea reports nothing for it; single-line edits report a text change.
void Type(int control, std::string_view text);
// A drop of these native paths onto the window: queues one FilesDropped event.
DropHandle Drop(std::vector<std::string> paths);
bool DropReleased(DropHandle drop);

// --- Dialogs and the browser ---
// Answers for the next open dialogs, first in first out; an unscripted dialog is cancelled ("").
// The function form runs on the thread that shows the dialog and may block.
void ScriptOpenDialog(std::string answer);
void ScriptOpenDialog(std::function<std::string()> answer);
void ScriptSaveDialog(SaveDialogAnswer answer);
void ScriptSaveDialog(std::function<SaveDialogAnswer()> answer);

struct SaveDialogRecord {
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters; // description, pattern
};
struct MessageBoxRecord {
    std::string title;
    std::string text;
};
std::vector<std::string> OpenDialogTitles();
std::vector<SaveDialogRecord> SaveDialogs();
std::vector<MessageBoxRecord> MessageBoxes();
std::vector<std::string> OpenedAddresses();

// Every SetControlText in call order, from any thread.
struct TextWrite {
    int control;
    std::string text;
};
std::vector<TextWrite> TextWrites();

// Every taskbar progress shown (0 to 1) or cleared (nullopt), in call order, from any thread.
std::vector<std::optional<double>> TaskbarProgress();

// Waits until condition holds, re-checking after every control change; false on time-out.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace sim
