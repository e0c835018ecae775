#include "actions/FileDigestWorker.h"
#include "actions/FileIntake.h"
#include "compute/DigestEngine.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"

#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace support;

using FileDigestWorkerTest = SimFixture;

TEST_F(FileDigestWorkerTest, TwentyDropsInQuickSuccessionAllEnd) {
    constexpr int Drops = 20;
    std::vector<std::string> expectedDigests;
    std::vector<DropHandle> handles;
    for (int i = 0; i < Drops; ++i) {
        const std::string content = "content of file " + std::to_string(i);
        const std::string file = folder.Write("file" + std::to_string(i), content);
        expectedDigests.push_back(DigestOfBytes(DigestKind::Md5, content));
        handles.push_back(sim::Drop({file}));
    }
    sim::RunPendingEvents();

    ASSERT_TRUE(WaitForWrites(HashField, 2 * Drops));
    std::vector<std::string> digests;
    for (const std::string& text : WritesTo(HashField))
        if (text != BusyNotice)
            digests.push_back(text);
    std::sort(digests.begin(), digests.end());
    std::sort(expectedDigests.begin(), expectedDigests.end());
    EXPECT_EQ(digests, expectedDigests);
    EXPECT_EQ(WritesTo(InputArea).size(), std::size_t{Drops});
    for (DropHandle handle : handles)
        EXPECT_TRUE(sim::DropReleased(handle));

    // Each field shows what was written to it last.
    EXPECT_EQ(GetControlText(HashField), WritesTo(HashField).back());
    std::string lastDescription = WritesTo(InputArea).back();
    for (std::size_t at = lastDescription.find('\r'); at != std::string::npos;
         at = lastDescription.find('\r', at + 2))
        lastDescription.insert(at + 1, "\n");
    EXPECT_EQ(GetControlText(InputArea), lastDescription);
}

TEST_F(FileDigestWorkerTest, TheWorkerRunsOnItsOwnCopyOfThePath) {
    const std::string file = folder.Write("abc.txt", "abc");
    std::string path = file;
    StartFileDigestWorker(path, true);
    path = folder / "changed";
    ASSERT_TRUE(WaitForWrites(HashField, 2));
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

} // namespace
