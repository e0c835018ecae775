/*
 * Decides for each key press in the main window whether the program's keyboard rules use it up.
 * Tab and Shift+Tab move the focus to the stop NextFocusStop gives, passing over disabled or
 * hidden controls, except that an editable input area holding the focus keeps plain Tab. On a push
 * or option button, the arrow keys and Enter are swallowed so that they do nothing.
 */
#include "platform/qt/KeyboardRules.h"

#include "ground/ControlTable.h"
#include "ground/FocusWalk.h"
#include "platform/qt/WindowWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

bool CanTakeFocus(const QWidget* control) {
    return control != nullptr && control->isEnabled() && control->isVisible();
}

void MoveFocus(bool forward) {
    const int next =
        NextFocusStop(ControlOfWidget(QApplication::focusWidget()), forward,
                      [](int control) { return CanTakeFocus(ControlWidget(control)); });
    // A negative stop means no control can take the focus, and the focus stays where it is.
    if (next >= 0)
        ControlWidget(next)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool InputAreaTakesTab() {
    auto* inputArea = qobject_cast<QPlainTextEdit*>(ControlWidget(InputArea));
    return inputArea != nullptr && QApplication::focusWidget() == inputArea &&
           !inputArea->isReadOnly();
}

} // namespace

bool ApplyKeyboardRules(QKeyEvent* event) {
    // Only these four modifiers are compared, so a keypad flag on Tab still counts as plain Tab.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const int focused = ControlOfWidget(QApplication::focusWidget());

    // Shift+Tab may arrive as Key_Backtab or as Tab with Shift; both go backward.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
        MoveFocus(false);
        return true;
    }
    if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        // Returning false lets the input area insert the Tab itself.
        if (InputAreaTakesTab())
            return false;
        MoveFocus(true);
        return true;
    }
    const ControlKind kind =
        focused >= 0 ? ControlTable[static_cast<std::size_t>(focused)].kind : ControlKind::Label;
    const bool onButton = kind == ControlKind::PushButton || kind == ControlKind::OptionButton;
    // The window is no dialog box: the arrows move the focus off no button and select no option.
    if (onButton &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right))
        return true;
    // Enter presses no button: the default button only looks like one.
    if (onButton && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return true;
    return false;
}
