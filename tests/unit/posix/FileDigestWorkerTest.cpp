// File digests held at the moment they open the file, by a writer in another process or by a
// fanotify gate: what the user does meanwhile.

#include "actions/FileDigestWorker.h"
#include "actions/FileIntake.h"
#include "compute/DigestEngine.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"

#include "support/FileDescription.h"
#include "support/KnownDigests.h"
#include "support/SimFixture.h"
#include "support/posix/HoldingProcess.h"
#include "support/posix/OpenGate.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

using namespace support;

using FileDigestWorkerPosixTest = SimFixture;

// A list of texts as WritesTo gives it.
std::vector<std::string> Texts(std::initializer_list<std::string_view> texts) {
    return {texts.begin(), texts.end()};
}

TEST_F(FileDigestWorkerPosixTest, AFileHeldOpenForWritingIsDescribedButNotDigested) {
    const std::string file = folder.Write("busy.txt", "abc");
    // Each option is paired with what HashField gets after the busy notice when the file cannot be
    // opened: an empty text for every kind except CRC-32, which gives "00000000".
    const struct {
        int option;
        std::string_view digest;
    } cases[] = {{Md5Option, ""}, {Sha1Option, ""}, {Crc32Option, "00000000"}, {Sha256Option, ""}};
    {
        // The writer is a separate process holding the file open for writing until this block
        // ends; the last part relies on its having gone.
        HoldingProcess writer(file, O_WRONLY);
        ASSERT_TRUE(writer.Holding());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.option);
            // The reset clears the recorded writes, so each case counts only its own: one
            // description and two HashField writes.
            sim::Reset();
            SelectOption(c.option);
            DropNow({file});
            // Two writes: the busy notice first, then the result.
            ASSERT_TRUE(WaitForWrites(HashField, 2));
            ASSERT_EQ(WritesTo(InputArea).size(), 1u);
            // The description still has the size line "3" between carriage returns, so the file
            // was looked up even though it was never read.
            EXPECT_NE(WritesTo(InputArea)[0].find("\r" + SizeLine("3") + "\r"), std::string::npos);
            EXPECT_EQ(WritesTo(HashField), Texts({BusyNotice, c.digest}));
        }
    }
    // Once the writer has gone the same file digests normally.
    sim::Reset();
    // No option is selected after the reset, and the result is MD5.
    DropNow({file});
    ASSERT_TRUE(WaitForWrites(HashField, 2));
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);
}

TEST_F(FileDigestWorkerPosixTest, AnotherKindChosenDuringADigestAppliesToTheNextOneOnly) {
    const std::string file = folder.Write("abc.txt", "abc");
    // The gate holds the worker at its open of the file, so the click below lands mid-digest.
    OpenGate gate(file);
    if (!gate.Available())
        GTEST_SKIP() << "holding a worker inside its digest needs fanotify permission events";

    DropNow({file});
    ASSERT_TRUE(gate.WaitForOpen());
    // The option changes at once while HashField still shows the busy notice.
    sim::Click(Crc32Option);
    RunPendingEvents();
    ASSERT_EQ(GetOptionState(Crc32Option), 1);
    EXPECT_EQ(GetControlText(HashField), BusyNotice);
    gate.Release();

    ASSERT_TRUE(WaitForWrites(HashField, 2));
    // The held digest ends with the kind it started with, MD5, not the newly chosen CRC-32.
    EXPECT_EQ(GetControlText(HashField), Md5OfAbc);

    DropNow({file});
    // Four writes by now: two for each drop.
    ASSERT_TRUE(WaitForWrites(HashField, 4));
    EXPECT_EQ(GetControlText(HashField), Crc32OfAbc);
}

} // namespace
