#pragma once
// What the files of the Qt window layer share: the main window, its controls, the event queue, the
// hop to the UI thread and text conversion at the widget edge. Only this layer includes it.

#include "ground/ControlTable.h"
#include "ground/WindowEvent.h"

#include <QCoreApplication>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QThread>
#include <QWidget>

#include <functional>
#include <future>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// --- The window and its controls (UI thread) ---
QWidget* MainWindowWidget();         // nullptr before BuildMainWindow or after its destruction
QWidget* ControlWidget(int control); // nullptr for an absent or destroyed control
int ControlOfWidget(const QObject* widget); // -1 when the widget is none of the controls
// The client area of the main window: the whole window, frame included, centred on the screen
// and cut to it.
QRect MainWindowClientRect(const QRect& screen, const QMargins& frame);

class QRadioButton;
// Narrows the look of an option button (already at its place) until its text fits.
void UseCompactOptionLook(QRadioButton* option);

// --- Events (UI thread) ---
void PostWindowEvent(const WindowEvent& event);
void PostControlEvent(int control, Notification notification);
void ClearWindowEvents();
// True while the loop waits for events and reports are queued that it has not handed out yet.
bool InputMustWaitForReports();

// Input for the main window that arrives while reports wait is held and delivered after them.
void HoldInputBehindReports(QWidget* window);
// Delivers the oldest held input; false when nothing is held.
bool DeliverHeldInput();
void DropHeldInput();

// Turns the reports of the controls into events and enforces the window's keyboard rules.
void WatchControls(QWidget* window);
// From now on file drops anywhere on the window arrive as FilesDropped.
void WatchFileDrops(QWidget* window);
// Keeps the list of paths of one drop until it is released; gives its handle.
DropHandle RegisterDrop(std::vector<std::string> paths);

// --- Text at the widget edge ---
QString QStringFromCp936(std::string_view text);
std::string Cp936FromQString(const QString& text);
// InputArea's 8-bit form: "\r\n" line breaks out; "\r", "\n" and "\r\n" accepted in.
QString InputAreaTextFromCp936(std::string_view text);
std::string Cp936FromInputAreaText(const QString& text);

// --- The UI thread ---
inline bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Hands work to the UI thread, which runs it in arrival order while it waits for events or runs a
// modal dialog. The hand-over goes through a queue and lock of our own rather than a functor posted
// into Qt, so that it is visible to ThreadSanitizer too. Without an application nothing runs.
void PostToUiThread(std::function<void()> work);

// Runs work on the UI thread and gives its result; another thread waits until it is done. Without
// an application it runs nothing and gives the default value.
template <class Work> auto RunOnUiThread(Work work) -> decltype(work()) {
    using Result = decltype(work());
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    if (QThread::currentThread() == app->thread())
        return work();
    std::promise<Result> done;
    std::future<Result> result = done.get_future();
    PostToUiThread([&] {
        if constexpr (std::is_void_v<Result>) {
            work();
            done.set_value();
        } else {
            done.set_value(work());
        }
    });
    return result.get();
}
