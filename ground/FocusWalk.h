#pragma once
// Where Tab and Shift+Tab move the focus: one walk over the focus order for every window layer.

#include <functional>

// The next (forward) or previous control of the focus order after `current` that `canTakeFocus`
// accepts, wrapping around; from a control outside the order (or -1), the first (or last) such
// control. -1 when none can take the focus.
int NextFocusStop(int current, bool forward, const std::function<bool(int control)>& canTakeFocus);
