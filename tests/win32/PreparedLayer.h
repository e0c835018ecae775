#pragma once
// The window layer's set-up, once for the whole test program: it registers the window class and
// notes the UI thread.

#include "seam/WindowSystem.h"

#include <gtest/gtest.h>

inline void PrepareLayerOnce() {
    static const bool prepared = (PreparePlatform(0, nullptr), true);
    (void)prepared;
}

// Tests of the main window: the layer prepared once, each test's window gone after it.
class MainWindowTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { PrepareLayerOnce(); }
    void TearDown() override { DestroyMainWindow(); }
};
