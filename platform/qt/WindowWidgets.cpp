/*
 * Holds the main window and each control in QPointer slots indexed by control id. The Set
 * functions fill the slots and the lookups read them; a destroyed widget reads as nullptr.
 */
#include "platform/qt/WindowWidgets.h"

#include "ground/ControlTable.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace {

QPointer<QWidget> TheMainWindow;
std::array<QPointer<QWidget>, ControlCount> Controls;

} // namespace

QWidget* MainWindowWidget() {
    return TheMainWindow.data();
}

QWidget* ControlWidget(int control) {
    if (control < 0 || control >= ControlCount)
        return nullptr;
    return Controls[static_cast<std::size_t>(control)].data();
}

int ControlOfWidget(const QObject* widget) {
    if (widget == nullptr)
        return -1;
    // Linear search over all ControlCount slots; a null widget returned -1 above, so it never
    // matches an emptied slot.
    for (int id = 0; id < ControlCount; ++id)
        if (Controls[static_cast<std::size_t>(id)].data() == widget)
            return id;
    return -1;
}

void SetMainWindowWidget(QWidget* window) {
    TheMainWindow = window;
}

// Out-of-range ids are ignored.
void SetControlWidget(int control, QWidget* widget) {
    if (control >= 0 && control < ControlCount)
        Controls[static_cast<std::size_t>(control)] = widget;
}
