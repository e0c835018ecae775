#pragma once
// What the tests of the Qt window layer share: start-up as the program does it, the event queue
// read without blocking or run through the program's dispatch, input as a user gives it, modal
// windows answered as they show, and digests and code page 936 bytes computed apart from the
// program's own code.

#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "ground/WindowEvent.h"
#include "platform/qt/EventQueue.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/WindowWidgets.h"
#include "seam/WebAddress.h"
#include "seam/WindowSystem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QMimeData;

namespace qttest {

// The home folder of the test program: fresh, empty at its start, removed at its end. HOME and
// XDG_CONFIG_HOME point into it, so that nothing a test does reaches the user's own.
QString PrivateHome();

// Start-up steps up to the loop, as the program runs them, with the window made active.
bool StartWindow();

template <class Widget = QWidget> Widget* Control(int id) {
    return qobject_cast<Widget*>(ControlWidget(id));
}

// The text a control shows, whatever its kind.
QString Shown(int id);

// --- The event queue ---

// Lets Qt deliver what is pending, then takes every queued event without blocking.
std::vector<WindowEvent> TakeEvents();
// Events as short words, so that a failing comparison reads plainly: "InputArea:lost",
// "SaveButton:clicked", "HashField:changed", "drop", "close".
QStringList Describe(const std::vector<WindowEvent>& events);
QStringList TakeEventWords();
// One turn of the program's loop for everything queued so far: each event is taken with
// WaitEvent and handed to DispatchEvent, as the program does. Never blocks on an empty queue.
void DispatchPending();

// --- Input ---

// The middle of a control, in the main window's coordinates.
QPoint WindowPointOf(int id);
// Keys go to the window as the window system delivers them, so Qt routes them to the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A click as a hand makes it: the program's loop takes what the press reported before the
// button comes up.
void Click(int id);
// Types into the focused control (or the given one): "<Return>" and "<Tab>" are keys, ASCII goes
// key by key and anything else arrives the way an input method commits it.
void Type(const QStringList& pieces, QWidget* target = nullptr);
// Selects all of the focused control's text, so that typing replaces it.
void SelectAll();
// A drag and drop as the window system delivers it to the window: Qt finds the widget under the
// point that takes drops, as it does for a real drag. True when the drop was accepted.
bool DropOnWindow(const QPoint& windowPoint, const QMimeData& data,
                  Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                  Qt::DropAction* performed = nullptr);

// --- Dialogs and the desktop ---

// The visible top-level dialog of that class, or nullptr.
template <class Dialog> Dialog* ShownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}
// Where a user types a file name into a file dialog; nullptr when the dialog has none.
QLineEdit* FileNameBox(QFileDialog* dialog);
std::string NativePath(const QString& path);

// Answers every modal window that shows while it lives, once each, from a timer: the timer
// also runs inside the modal window's own loop, so a call that shows one returns. A window that
// the answer did not close within seconds is closed, so that a failing test ends.
class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer);
    int answered() const { return answered_; }
    int leftOpen() const { return leftOpen_; }

  private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QElapsedTimer since_;
    QWidget* last_ = nullptr;
    int answered_ = 0;
    int leftOpen_ = 0;
};

// Stands in for the desktop's browser: records the addresses it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

// --- Expectations from independent sources ---

// The window as the tests' own table (tests/MainWindow.tsv) writes it, at 96 dpi.
struct TableControl {
    int id = -1;
    QString name;
    QString kind; // richedit, edit, button, option or label
    QRect place;
    QString text;
};
struct WindowTable {
    QString title;
    QSize client;
    QList<TableControl> controls;
};
WindowTable ReadWindowTable();

// Code page 936 bytes through glibc's own converter, not the program's.
QByteArray Cp936Bytes(const QString& text);
std::uint32_t BitwiseCrc32(const QByteArray& bytes);
// The digest of bytes as the window shows it, for the kind of an option button, by Qt's own
// digest class or a bitwise CRC.
QString ExpectedDigest(int option, const QByteArray& bytes);

} // namespace qttest
