#pragma once
// The main window, built from the control table. MainWindow.cpp also defines the start-up and
// shutdown operations of seam/WindowSystem.h.

#include <QMargins>
#include <QRect>

// The client area of the main window: the whole window, frame included, centred on the screen
// and cut to it.
QRect MainWindowClientRect(const QRect& screen, const QMargins& frame);
