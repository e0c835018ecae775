#pragma once
// The main window and its controls as widgets, by control id. UI thread only. The pointers are
// guarded: a widget that is gone reads as nullptr.

class QObject;
class QWidget;

QWidget* MainWindowWidget();         // nullptr before BuildMainWindow or after its destruction
QWidget* ControlWidget(int control); // nullptr for an absent or destroyed control
int ControlOfWidget(const QObject* widget); // -1 when the widget is none of the controls

// Records the window just built and each of its controls.
void SetMainWindowWidget(QWidget* window);
void SetControlWidget(int control, QWidget* widget);
