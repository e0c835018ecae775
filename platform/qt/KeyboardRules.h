#pragma once

class QKeyEvent;

// The main window's keyboard rules for a key pressed while a control or the window itself has
// the focus: Tab and Shift+Tab through the focus order, and the keys that do nothing at window
// level. True when the key is used up.
bool ApplyKeyboardRules(QKeyEvent* event);
