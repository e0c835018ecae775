#include "actions/FileDigestWorker.h"
#include "actions/FileIntake.h"
#include "compute/DigestEngine.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"

#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace support;

using FileDigestWorkerTest = SimFixture;

TEST_F(FileDigestWorkerTest, TwentyDropsInQuickSuccessionEndWithTheLastFileAndItsDigest) {
    constexpr int Drops = 20;
    std::map<std::string, std::string> digestOfPath;
    std::vector<std::string> paths;
    std::vector<DropHandle> handles;
    for (int i = 0; i < Drops; ++i) {
        // Sizes that differ a lot, so that the workers overtake each other.
        const std::string content(static_cast<std::size_t>((i * 7) % 20) * 64 * 1024 + i,
                                  static_cast<char>('a' + i));
        paths.push_back(folder.Write("file" + std::to_string(i), content));
        digestOfPath[paths.back()] = DigestOfBytes(DigestKind::Md5, content);
        handles.push_back(sim::Drop({paths.back()}));
    }
    RunPendingEvents();
    ASSERT_TRUE(WaitForWorkersToEnd());
    for (DropHandle handle : handles)
        EXPECT_TRUE(sim::DropReleased(handle));

    // Every digest shown is the one of the file the box described at that moment.
    std::string described;
    for (const sim::TextWrite& write : sim::TextWrites()) {
        if (write.control == InputArea) {
            described = write.text.substr(0, write.text.find('\r'));
        } else if (write.control == HashField && write.text != BusyNotice) {
            EXPECT_EQ(write.text, digestOfPath[described]) << described;
        }
    }
    // The last drop wins: its file and its digest stay, the box giving its breaks back as CR LF.
    EXPECT_EQ(GetControlText(InputArea).rfind(paths.back() + "\r\n", 0), 0u);
    EXPECT_EQ(GetControlText(HashField), digestOfPath[paths.back()]);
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
