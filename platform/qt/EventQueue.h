#pragma once
// The queue behind WaitEvent (defined in EventQueue.cpp): every report and drop in order of
// arrival, and the window's input held behind reports that wait. UI thread only.

#include "ground/WindowEvent.h"

class QWidget;

void PostWindowEvent(const WindowEvent& event);
void PostControlEvent(int control, Notification notification);
// Forgets every queued event and held input: a new window starts with none.
void ClearWindowEvents();

// From now on input for the window that arrives while reports wait is held and delivered after
// them.
void HoldInputBehindReports(QWidget* window);
