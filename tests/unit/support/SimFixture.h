#pragma once
// The in-memory window as behaviour tests use it: a fresh one for each test, and what the program
// wrote to it.

#include "support/TempFolder.h"

#include "platform/sim/Sim.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace support {

// The window as start-up leaves it, and no InputArea text remembered as seen.
void ResetWindow();

// False when a worker (or another worker thread of the program) is still running at the
// time-out. A worker left over would write into the next test's window.
bool WaitForWorkersToEnd();

// A fresh window and a fresh temporary folder for each test; no worker of an earlier test is left
// to write into it, and none of this test outlives it.
class SimFixture : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(WaitForWorkersToEnd()) << "a worker of an earlier test still runs";
        ResetWindow();
    }
    void TearDown() override { EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker outlived its test"; }
    TempFolder folder;
};

// Takes and dispatches the queued events until the queue is empty, as the program's loop would.
void RunPendingEvents();

// Texts written to one control so far, in order.
std::vector<std::string> WritesTo(int control);
// False when fewer than count texts reach the control before the time-out.
bool WaitForWrites(int control, std::size_t count);

// Drops the paths onto the window and lets the window handle the drop.
DropHandle DropNow(std::vector<std::string> paths);

// What a digest leaves in the two fields, written as the program writes it.
void ShowInFields(std::string_view input, std::string_view hash);

} // namespace support
