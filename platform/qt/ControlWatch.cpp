#include "platform/qt/ControlWatch.h"

#include "platform/qt/EventQueue.h"
#include "platform/qt/FileDrops.h"
#include "platform/qt/KeyboardRules.h"
#include "platform/qt/WindowWidgets.h"
#include "seam/WindowSystem.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace {

// Focus reports of the edits, the window's keyboard rules for every control, and file drags
// anywhere once the window takes file drops; every other drag is refused.
class ControlWatcher : public QObject {
  public:
    using QObject::QObject;

    bool takesFileDrops = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return ApplyKeyboardRules(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            ReportFocus(watched, static_cast<QFocusEvent*>(event));
            return false;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // Only files are dropped, as on Windows: dropped text would change the box without a
            // report, beside a digest of what it held before.
            if (!(takesFileDrops && TakeFileDrag(static_cast<QDropEvent*>(event))))
                event->ignore();
            return true;
        default:
            return false;
        }
    }

  private:
    static void ReportFocus(QObject* watched, const QFocusEvent* event) {
        // A context menu borrows the focus and gives it back; the control never lost it.
        if (event->reason() == Qt::PopupFocusReason)
            return;
        const int control = ControlOfWidget(watched);
        if (control != InputArea && control != HashField && control != ReferenceField)
            return;
        PostControlEvent(control,
                         event->gotFocus() ? FocusGainedNotification : FocusLostNotification);
    }
};

// The watcher of the current window; it dies with the window.
QPointer<ControlWatcher> Watcher;

} // namespace

void WatchControls(QWidget* window) {
    auto* watcher = new ControlWatcher(window);
    Watcher = watcher;
    window->installEventFilter(watcher);
    for (int id = 0; id < ControlCount; ++id) {
        QWidget* control = ControlWidget(id);
        if (control == nullptr)
            continue;
        control->installEventFilter(watcher);
        // The edits would take dropped text themselves; they show every drag to the watcher first.
        if (auto* scrollArea = qobject_cast<QAbstractScrollArea*>(control))
            scrollArea->viewport()->installEventFilter(watcher);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, watcher,
                             [id] { PostControlEvent(id, ClickedNotification); });
        // Typing, pasting and dropped text; the program's own changes report in SetControlText.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textEdited, watcher,
                             [id] { PostControlEvent(id, TextChangedNotification); });
    }
}

void AcceptFileDrops() {
    QWidget* window = MainWindowWidget();
    if (window == nullptr || Watcher.isNull())
        return;
    window->setAcceptDrops(true);
    Watcher->takesFileDrops = true;
}
