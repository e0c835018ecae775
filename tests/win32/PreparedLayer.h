#pragma once
// The window layer's set-up, once for the whole test program: it registers the window class and
// notes the UI thread.

#include "seam/WindowSystem.h"

inline void PrepareLayerOnce() {
    static const bool prepared = (PreparePlatform(0, nullptr), true);
    (void)prepared;
}
