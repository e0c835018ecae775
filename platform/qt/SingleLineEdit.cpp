/*
 * Brings back a line edit's caret and selection when the keyboard moves the focus back into it. On
 * focus-out the edit keeps its text, caret and selection in left_. On a Tab, Backtab or shortcut
 * focus-in it gives QLineEdit a copy of the event with a neutral reason, so the whole text is not
 * selected, then restores what it kept if the text is unchanged.
 */
#include "platform/qt/SingleLineEdit.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace {

// These are the focus reasons for which QLineEdit selects all its text on focus-in.
bool IsKeyboardMove(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

class SingleLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    // Qt drops the selection when the focus goes elsewhere: keep it to give back.
    void focusOutEvent(QFocusEvent* event) override {
        left_ = {text(), cursorPosition(), selectionStart(), selectionLength()};
        QLineEdit::focusOutEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        if (!IsKeyboardMove(event->reason())) {
            QLineEdit::focusInEvent(event);
            return;
        }
        // Same event type with OtherFocusReason: QLineEdit still does its usual focus-in work but
        // leaves the selection alone.
        QFocusEvent plainMove(event->type(), Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plainMove);
        // A text replaced meanwhile keeps the caret that the replacement gave it.
        if (left_.text != text())
            return;
        // A caret at the selection's start means the selection runs leftward. For example, start
        // 2, length 3, caret 2 gives setSelection(5, -3), which selects 2 to 5 with the caret back
        // at 2.
        if (left_.selectionLength == 0)
            setCursorPosition(left_.cursor);
        else if (left_.cursor == left_.selectionStart)
            setSelection(left_.selectionStart + left_.selectionLength, -left_.selectionLength);
        else
            setSelection(left_.selectionStart, left_.selectionLength);
    }

  private:
    // Before the first focus-out, text is empty, so restoring only happens if the edit is empty
    // too, and then it puts the caret at 0.
    struct Left {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    } left_;
};

} // namespace

QLineEdit* NewSingleLineEdit(QWidget* window) {
    return new SingleLineEdit(window);
}
