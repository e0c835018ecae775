// Overlapping requests: a file digest held inside its reading by a fanotify gate while the user
// makes a later request. The box and HashField always describe one request, the latest; nothing of
// a superseded worker shows, and its reading stops.

#include "actions/FileIntake.h"
#include "compute/DigestEngine.h"
#include "ground/Texts.h"
#include "ground/Threads.h"
#include "platform/sim/Sim.h"
#include "seam/WindowSystem.h"

#include "support/FileAccess.h"
#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"
#include "support/posix/OpenGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace support;

constexpr std::size_t LargeSize = std::size_t{128} << 20;

// Bytes this process has read so far, by every thread (the kernel's own count).
std::uint64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return 0;
}

// The box describes this path (the first of its lines).
bool Describes(const std::string& boxText, const std::string& path) {
    return boxText.rfind(path + "\r\n", 0) == 0;
}

class LastRequestWinsTest : public SimFixture {
  protected:
    void SetUp() override {
        SimFixture::SetUp();
        large = folder.Write("large.bin", std::string(LargeSize, 'L'));
        small = folder.Write("small.txt", "abc");
    }

    // Drops the large file and waits until its worker is held at its first read: described, busy.
    void DropLargeAndHoldIt(OpenGate& gate) {
        DropNow({large});
        ASSERT_TRUE(gate.WaitForOpen());
        ASSERT_TRUE(Describes(GetControlText(InputArea), large));
        ASSERT_EQ(GetControlText(HashField), BusyNotice);
    }

    // Lets the held large digest go on, waits until its worker has ended (others held may stay),
    // and gives how many bytes were read meanwhile.
    static std::uint64_t ReleaseAndCountReads(OpenGate& gate, std::size_t workersLeft = 0) {
        const std::uint64_t before = BytesReadByThisProcess();
        gate.Release();
        // A worker's end changes no control, so this polls, bounded.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (WorkerThreadsRunning() > workersLeft && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(WorkerThreadsRunning(), workersLeft);
        return BytesReadByThisProcess() - before;
    }

    std::string large;
    std::string small;
    // MD5 of 128 MiB of "L", by Python's hashlib.
    const std::string largeMd5 = "D075DE47563F62BDC152FBC81FC85134";
};

TEST_F(LastRequestWinsTest, ASmallFileDroppedWhileALargeOneIsReadKeepsItsPairInEitherOrder) {
    for (const bool smallEndsFirst : {true, false}) {
        SCOPED_TRACE(smallEndsFirst ? "small file ends first" : "large file ends first");
        ResetWindow();
        OpenGate largeGate(large, OpenGate::Holds::Reads);
        OpenGate smallGate(small, OpenGate::Holds::Reads);
        if (!largeGate.Available() || !smallGate.Available())
            GTEST_SKIP() << "holding a worker inside its digest needs fanotify permission events";
        DropLargeAndHoldIt(largeGate);

        DropNow({small});
        ASSERT_TRUE(smallGate.WaitForOpen());
        // The small file's request is current from its description on.
        EXPECT_TRUE(Describes(GetControlText(InputArea), small));
        EXPECT_EQ(GetControlText(HashField), BusyNotice);

        std::uint64_t largeRead = 0;
        if (smallEndsFirst) {
            smallGate.Release();
            ASSERT_TRUE(sim::WaitUntil([] { return GetControlText(HashField) == Md5OfAbc; }));
            largeRead = ReleaseAndCountReads(largeGate);
        } else {
            largeRead = ReleaseAndCountReads(largeGate, 1);
            EXPECT_EQ(GetControlText(HashField), BusyNotice);
            smallGate.Release();
            ASSERT_TRUE(WaitForWorkersToEnd());
        }

        EXPECT_TRUE(Describes(GetControlText(InputArea), small));
        EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
        const auto hashWrites = WritesTo(HashField);
        EXPECT_EQ(hashWrites, (std::vector<std::string>{std::string(BusyNotice),
                                                        std::string(BusyNotice), Md5OfAbc}));
        EXPECT_EQ(WritesTo(InputArea).size(), 2u);
        // The superseded worker stopped at its next block instead of reading the file to its end.
        EXPECT_LT(largeRead, LargeSize / 2);
        // Neither digest showed any progress: the small file is too small, the large one was
        // superseded before its first step.
        for (const auto& value : sim::TaskbarProgress())
            EXPECT_FALSE(value.has_value()) << *value;
    }
}

TEST_F(LastRequestWinsTest, NothingOfARunningDigestShowsAfterAClearOrATypedDigest) {
    struct Case {
        const char* what;
        void (*act)();
        std::string box;
        std::string hash;
    };
    const Case cases[] = {
        {"clear", [] { sim::Click(ClearButton); }, "", ""},
        {"typed text",
         [] {
             sim::Type(InputArea, "abc");
             sim::Focus(std::nullopt);
         },
         "abc", Md5OfAbc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWindow();
        OpenGate gate(large, OpenGate::Holds::Reads);
        if (!gate.Available())
            GTEST_SKIP() << "holding a worker inside its digest needs fanotify permission events";
        DropLargeAndHoldIt(gate);
        c.act();
        RunPendingEvents();
        ASSERT_EQ(GetControlText(HashField), c.hash);
        const std::size_t writesBefore = sim::TextWrites().size();
        const std::size_t progressBefore = sim::TaskbarProgress().size();

        EXPECT_LT(ReleaseAndCountReads(gate), LargeSize / 2);

        EXPECT_EQ(sim::TextWrites().size(), writesBefore);
        EXPECT_EQ(GetControlText(InputArea), c.box);
        EXPECT_EQ(GetControlText(HashField), c.hash);
        const auto progress = sim::TaskbarProgress();
        for (std::size_t i = progressBefore; i < progress.size(); ++i)
            EXPECT_FALSE(progress[i].has_value()) << "shown after the request: " << *progress[i];
    }
}

TEST_F(LastRequestWinsTest, CompareAndTheReportFollowTheShownPair) {
    OpenGate gate(large, OpenGate::Holds::Reads);
    if (!gate.Available())
        GTEST_SKIP() << "holding a worker inside its digest needs fanotify permission events";
    DropLargeAndHoldIt(gate);
    DropNow({small});
    ASSERT_TRUE(sim::WaitUntil([] { return GetControlText(HashField) == Md5OfAbc; }));
    ReleaseAndCountReads(gate);

    sim::Type(ReferenceField, Md5OfAbc);
    sim::Click(CompareButton);
    const std::string report = folder / "report.dat";
    sim::ScriptSaveDialog({report, 1});
    sim::Click(SaveButton);
    RunPendingEvents();

    const auto boxes = sim::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, SameDigestText);
    const std::string expected = std::string(FileSourceCaption) + small + "\r\n" + SizeLine("3");
    const std::string saved = ReadBytes(report).value_or("");
    EXPECT_EQ(saved.rfind(expected, 0), 0u) << saved;
    EXPECT_NE(saved.find(std::string(Md5Caption) + Md5OfAbc), std::string::npos) << saved;
    EXPECT_EQ(saved.find(largeMd5), std::string::npos);
}

} // namespace
