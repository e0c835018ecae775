#include "platform/qt/KeyboardRules.h"

#include "ground/ControlTable.h"
#include "platform/qt/WindowWidgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <algorithm>
#include <iterator>

namespace {

bool CanTakeFocus(const QWidget* control) {
    return control != nullptr && control->isEnabled() && control->isVisible();
}

// The next (or previous) control of the focus order that can take the focus, wrapping around.
// With no control focused, the first (or last).
void MoveFocus(bool forward) {
    const int count = static_cast<int>(FocusOrder.size());
    const int current = ControlOfWidget(QApplication::focusWidget());
    const auto* found = std::find(FocusOrder.begin(), FocusOrder.end(), current);
    int position = found == FocusOrder.end()
                       ? (forward ? -1 : count)
                       : static_cast<int>(std::distance(FocusOrder.begin(), found));
    for (int step = 0; step < count; ++step) {
        position = ((forward ? position + 1 : position - 1) % count + count) % count;
        QWidget* control = ControlWidget(FocusOrder[static_cast<std::size_t>(position)]);
        if (CanTakeFocus(control)) {
            control->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

bool InputAreaTakesTab() {
    auto* inputArea = qobject_cast<QPlainTextEdit*>(ControlWidget(InputArea));
    return inputArea != nullptr && QApplication::focusWidget() == inputArea &&
           !inputArea->isReadOnly();
}

} // namespace

bool ApplyKeyboardRules(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    const int focused = ControlOfWidget(QApplication::focusWidget());

    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
        MoveFocus(false);
        return true;
    }
    if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        if (InputAreaTakesTab())
            return false;
        MoveFocus(true);
        return true;
    }
    const ControlKind kind =
        focused >= 0 ? ControlTable[static_cast<std::size_t>(focused)].kind : ControlKind::Label;
    const bool onButton = kind == ControlKind::PushButton || kind == ControlKind::OptionButton;
    // Option buttons neither move the focus nor change the selection with the arrows.
    if (kind == ControlKind::OptionButton &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right))
        return true;
    // Enter presses no button: the default button only looks like one.
    if (onButton && (key == Qt::Key_Return || key == Qt::Key_Enter))
        return true;
    return false;
}
