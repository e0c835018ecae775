// Many file requests at once while the UI thread keeps digesting typed text and clearing: every
// file digest shown stands beside its own file's description, every worker ends, and nothing is
// left open. Open descriptors and running
// threads are read from /proc.

#include "actions/FileIntake.h"
#include "actions/InputAreaDigest.h"
#include "compute/DigestEngine.h"
#include "ground/ControlTable.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "support/FileAccess.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

namespace {

using namespace support;

using Stress = SimFixture;

std::set<std::string> Added(const std::set<std::string>& before, const std::set<std::string>& now) {
    std::set<std::string> added;
    std::ranges::set_difference(now, before, std::inserter(added, added.end()));
    return added;
}

std::string DescribeDescriptors(const std::set<std::string>& fds) {
    std::string text;
    for (const std::string& fd : fds) {
        std::error_code ignored;
        text += fd + " -> " +
                std::filesystem::read_symlink("/proc/self/fd/" + fd, ignored).string() + "\n";
    }
    return text;
}

// Threads are gone some time after their last control write; waits for them without a fixed pause.
bool WaitForThreadsToEnd(const std::set<std::string>& before) {
    for (int i = 0; i < 10000; ++i) {
        if (Added(before, Listing("/proc/self/task")).empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(Stress, HundredFileRequestsWhileTheUiDigestsTextAndClears) {
    constexpr int Requests = 100;
    std::vector<std::string> paths;
    std::map<std::string, std::string> digestOfPath;
    for (int i = 0; i < Requests; ++i) {
        const std::string content = "stress file " + std::to_string(i) + std::string(i * 97, 'x');
        paths.push_back(folder.Write("file-" + std::to_string(i) + ".bin", content));
        digestOfPath[paths.back()] = DigestOfBytes(DigestKind::Md5, content);
    }
    const auto fdsBefore = Listing("/proc/self/fd");
    const auto threadsBefore = Listing("/proc/self/task");

    // Each request starts its worker at once; the UI thread goes on between them, and each typed
    // digest or clear supersedes the workers still running.
    for (int i = 0; i < Requests; ++i) {
        sim::Drop({paths[i]});
        RunPendingEvents();
        sim::Type(InputArea, "typed " + std::to_string(i));
        sim::Focus(std::nullopt);
        RunPendingEvents();
        if (i % 7 == 0) {
            sim::Click(ClearButton);
            RunPendingEvents();
        }
    }
    ASSERT_TRUE(WaitForThreadsToEnd(threadsBefore)) << "a worker did not end";

    // A file digest only ever follows its own file's description, with nothing else written into
    // the box in between.
    std::string described;
    int fileDigests = 0;
    for (const sim::TextWrite& write : sim::TextWrites()) {
        if (write.control == InputArea) {
            described = write.text.substr(0, write.text.find('\r'));
        } else if (write.control == HashField && write.text.size() == 32 &&
                   digestOfPath.contains(described) && write.text == digestOfPath[described]) {
            ++fileDigests;
        } else if (write.control == HashField) {
            for (const auto& [path, digest] : digestOfPath)
                EXPECT_NE(write.text, digest) << "shown beside " << described;
        }
    }
    std::printf("%d file digests shown of %d requests\n", fileDigests, Requests);
    const auto leaked = Added(fdsBefore, Listing("/proc/self/fd"));
    EXPECT_TRUE(leaked.empty()) << DescribeDescriptors(leaked);
    EXPECT_EQ(CurrentFilePathCopy(), paths.back());

    // Still in step afterwards: a clear empties the fields, and typed text is digested again.
    sim::Click(ClearButton);
    RunPendingEvents();
    EXPECT_EQ(GetControlText(InputArea), "");
    EXPECT_EQ(GetControlText(HashField), "");
    sim::Type(InputArea, "abc");
    sim::Focus(std::nullopt);
    RunPendingEvents();
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

} // namespace
