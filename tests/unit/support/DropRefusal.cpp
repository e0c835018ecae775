/*
 * Checks that dropping items onto a freshly reset window is refused: one notice reaches HashField,
 * InputArea keeps its hint, the drop is released and the joined names stay as the current path.
 */
#include "support/DropRefusal.h"

#include "support/SimFixture.h"

#include "actions/FileIntake.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"

namespace support {

void ExpectDropRefused(const std::vector<std::string>& items) {
    sim::Reset();
    const DropHandle drop = DropNow(items);
    // Waits, bounded, for the notice to arrive, and ends the check at once on time-out.
    ASSERT_TRUE(WaitForWrites(HashField, 1));
    EXPECT_EQ(WritesTo(HashField), std::vector{std::string(SingleFileNotice)});
    EXPECT_TRUE(WritesTo(InputArea).empty());
    EXPECT_EQ(GetControlText(InputArea), InputHint);
    EXPECT_TRUE(sim::DropReleased(drop));
    // Names are joined with no separator, so {"a", "b"} gives "ab".
    std::string joined;
    for (const std::string& item : items)
        joined += item;
    EXPECT_EQ(CurrentFilePathCopy(), joined);
}

} // namespace support
