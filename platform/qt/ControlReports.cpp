#include "platform/qt/QtWindow.h"

#include "platform/qt/KeyboardRules.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Focus reports of the edits, and the window's keyboard rules for every control.
class ControlWatcher : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            return ApplyKeyboardRules(static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            ReportFocus(watched, static_cast<QFocusEvent*>(event));
            break;
        default:
            break;
        }
        return false;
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

} // namespace

void WatchControls(QWidget* window) {
    auto* watcher = new ControlWatcher(window);
    window->installEventFilter(watcher);
    for (int id = 0; id < ControlCount; ++id) {
        QWidget* control = ControlWidget(id);
        if (control == nullptr)
            continue;
        control->installEventFilter(watcher);
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QObject::connect(button, &QAbstractButton::clicked, watcher,
                             [id] { PostControlEvent(id, ClickedNotification); });
        // Typing, pasting and dropped text; the program's own changes report in SetControlText.
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textEdited, watcher,
                             [id] { PostControlEvent(id, TextChangedNotification); });
    }
}
