#pragma once
// The one watcher over the main window and its controls. AcceptFileDrops, defined in
// ControlWatch.cpp, lets it take file drops too.

class QWidget;

// Turns the reports of the controls into events and applies the window's keyboard rules.
void WatchControls(QWidget* window);
