/*
 * Steps through FocusOrder from the current control, skipping those the caller rejects.
 */
#include "ground/FocusWalk.h"

#include "ground/ControlTable.h"

#include <algorithm>
#include <iterator>

int NextFocusStop(int current, bool forward, const std::function<bool(int control)>& canTakeFocus) {
    const int count = static_cast<int>(FocusOrder.size());
    const auto* found = std::find(FocusOrder.begin(), FocusOrder.end(), current);
    int position = found == FocusOrder.end()
                       ? (forward ? -1 : count)
                       : static_cast<int>(std::distance(FocusOrder.begin(), found));
    for (int step = 0; step < count; ++step) {
        // The double modulo keeps a backward step in range: with 12 stops, from position 0 it
        // gives (-1 % 12 + 12) % 12 = 11.
        position = ((forward ? position + 1 : position - 1) % count + count) % count;
        const int control = FocusOrder[static_cast<std::size_t>(position)];
        if (canTakeFocus(control))
            return control;
    }
    return -1;
}
