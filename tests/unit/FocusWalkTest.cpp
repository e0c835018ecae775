/*
 * Tests NextFocusStop, which gives the next Tab stop after a control, going forward or back, skips
 * any stop the predicate rejects and returns -1 when none accepts. Walk calls it repeatedly from a
 * start control and records every stop reached. The expected order is written out in TabOrder,
 * independent of the program's own table.
 */
#include "ground/FocusWalk.h"
#include "ground/ControlTable.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The order Tab visits the window's stops, written out here rather than taken from the program.
const std::vector<int> TabOrder = {InputArea,      ClearButton,  HashField,      PickFileButton,
                                   HomePageButton, SaveButton,   Md5Option,      Sha1Option,
                                   Crc32Option,    Sha256Option, ReferenceField, CompareButton};

std::vector<int> Walk(int from, bool forward, const std::set<int>& closed, std::size_t steps) {
    std::vector<int> visited;
    int at = from;
    for (std::size_t i = 0; i < steps; ++i) {
        // The predicate accepts a control only when it is not in `closed`.
        at = NextFocusStop(at, forward, [&](int control) { return closed.count(control) == 0; });
        visited.push_back(at);
    }
    return visited;
}

TEST(FocusWalk, TabGoesRoundTheOrderAndShiftTabBackFromNoFocus) {
    std::vector<int> forward = TabOrder;
    // One step past the last stop wraps to InputArea again.
    forward.push_back(InputArea); // wraps
    // Starting from -1 (no focus), the first forward step lands on the first stop.
    EXPECT_EQ(Walk(-1, true, {}, forward.size()), forward);

    std::vector<int> backward(TabOrder.rbegin(), TabOrder.rend());
    backward.push_back(CompareButton);
    // Going back from -1 starts at the last stop, and after InputArea wraps to CompareButton.
    EXPECT_EQ(Walk(-1, false, {}, backward.size()), backward);
}

TEST(FocusWalk, ControlsThatCannotTakeTheFocusAreSkippedAndNoneLeftGivesNone) {
    // From Crc32Option, both closed stops after it are skipped to reach CompareButton, and the
    // next step wraps to InputArea.
    EXPECT_EQ(Walk(Crc32Option, true, {Sha256Option, ReferenceField}, 2),
              (std::vector<int>{CompareButton, InputArea}));
    EXPECT_EQ(Walk(ReferenceField, false, {Sha256Option, Crc32Option}, 1),
              (std::vector<int>{Sha1Option}));
    // A label is no stop: from it, the first (or last) stop.
    EXPECT_EQ(Walk(KindLabel, true, {InputArea}, 1), (std::vector<int>{ClearButton}));
    const std::set<int> all(TabOrder.begin(), TabOrder.end());
    // With every stop rejected there is nowhere to go, so the result is -1.
    EXPECT_EQ(NextFocusStop(SaveButton, true, [&](int c) { return all.count(c) == 0; }), -1);
}

} // namespace
