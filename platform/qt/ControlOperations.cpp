/*
 * Reads and changes the window's controls by number, each call run on the UI thread through
 * RunOnUiThread, which also hands back what the work computed there. Text crosses this layer as
 * code page 936 bytes and is converted to or from Qt strings according to the kind of widget
 * found. Setting a line edit's text also posts a text-changed event, and for the hash field
 * announces the new text.
 */
#include "seam/WindowSystem.h"

#include "platform/qt/EventQueue.h"
#include "platform/qt/ResultAnnouncement.h"
#include "platform/qt/TextEdge.h"
#include "platform/qt/UiThread.h"
#include "platform/qt/WindowWidgets.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

// Each operation looks its control up on the UI thread at the moment it runs, so a call that
// arrives after the window is gone finds nothing and changes nothing.

std::string GetControlText(int control) {
    return RunOnUiThread([control]() -> std::string {
        QWidget* widget = ControlWidget(control);
        if (auto* inputArea = qobject_cast<QPlainTextEdit*>(widget))
            return Cp936FromInputAreaText(TypedText(*inputArea));
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return Cp936FromQString(edit->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            return Cp936FromQString(button->text());
        if (auto* label = qobject_cast<QLabel*>(widget))
            return Cp936FromQString(label->text());
        // A control that is unknown, gone, or of another kind reads as empty text.
        return {};
    });
}

void SetControlText(int control, std::string_view text) {
    RunOnUiThread([control, text] {
        QWidget* widget = ControlWidget(control);
        if (auto* inputArea = qobject_cast<QPlainTextEdit*>(widget)) {
            inputArea->setPlainText(InputAreaTextFromCp936(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(QStringFromCp936(text));
            if (control == HashField)
                AnnounceHashFieldText(edit->text());
            // QLineEdit's textEdited signal fires only for the user's edits, not for setText, so
            // the program's own change is reported here.
            PostControlEvent(control, TextChangedNotification);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(QStringFromCp936(text));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(QStringFromCp936(text));
        }
    });
}

int GetOptionState(int control) {
    return RunOnUiThread([control] {
        auto* option = qobject_cast<QRadioButton*>(ControlWidget(control));
        // Anything but a radio button, including a vanished control, reads as 0.
        return option != nullptr && option->isChecked() ? 1 : 0;
    });
}

void RunAsOneUiStep(const std::function<void()>& work) {
    // All of work runs inside one RunOnUiThread call.
    RunOnUiThread([&work] { work(); });
}

void SelectOption(int control) {
    RunOnUiThread([control] {
        // The exclusive group clears the others.
        if (auto* option = qobject_cast<QRadioButton*>(ControlWidget(control)))
            option->setChecked(true);
    });
}
