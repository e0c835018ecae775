// An elevated window lets the shell's drops in: the drop, and the two messages that carry the
// dropped names across the integrity boundary.

#include "platform/win32/DropMessages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<std::pair<UINT, DWORD>> Calls;
BOOL Answer = TRUE;

BOOL WINAPI RecordingFilter(HWND, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
    Calls.emplace_back(message, action);
    return Answer;
}

TEST(DropMessages, TheDropAndItsDataAreLetIn) {
    Calls.clear();
    Answer = TRUE;
    EXPECT_TRUE(AllowDropMessages(nullptr, RecordingFilter));
    // WM_DROPFILES 0x0233, WM_COPYDATA 0x004A, WM_COPYGLOBALDATA 0x0049; MSGFLT_ALLOW 1.
    const std::vector<std::pair<UINT, DWORD>> expected = {{0x0233, 1}, {0x004A, 1}, {0x0049, 1}};
    EXPECT_EQ(Calls, expected);
}

TEST(DropMessages, ARefusalIsToldButTheOthersAreStillTried) {
    Calls.clear();
    Answer = FALSE;
    EXPECT_FALSE(AllowDropMessages(nullptr, RecordingFilter));
    EXPECT_EQ(Calls.size(), 3u);
}

} // namespace
