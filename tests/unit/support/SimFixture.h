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

// A fresh window and a fresh temporary folder for each test.
class SimFixture : public testing::Test {
  protected:
    void SetUp() override { ResetWindow(); }
    TempFolder folder;
};

// Texts written to one control so far, in order.
std::vector<std::string> WritesTo(int control);
// False when fewer than count texts reach the control before the time-out.
bool WaitForWrites(int control, std::size_t count);

// Drops the paths onto the window and lets the window handle the drop.
DropHandle DropNow(std::vector<std::string> paths);

// What a digest leaves in the two fields, written as the program writes it.
void ShowInFields(std::string_view input, std::string_view hash);

} // namespace support
