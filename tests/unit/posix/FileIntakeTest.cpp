// Drops and picks of what only a POSIX system has: a FIFO, a device that never ends.

#include "actions/FileIntake.h"
#include "ground/Texts.h"
#include "platform/sim/Sim.h"

#include "support/AgedFile.h"
#include "support/DropRefusal.h"
#include "support/FileDescription.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace support;

using FileIntakePosix = SimFixture;

TEST_F(FileIntakePosix, AFifoOrADeviceDroppedIsRefused) {
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO and /dev/zero are both refused when dropped.
    for (const std::string& item : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(item);
        ExpectDropRefused({item});
    }
}

TEST_F(FileIntakePosix, APickedFifoIsDescribedButNeverRead) {
    const std::string fifo = folder / "fifo";
    // CreateAged records the FIFO's creation time, which the expected description below needs.
    const std::string created = CreateAged(fifo, [&] { ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0); });
    sim::ScriptOpenDialog(fifo);
    sim::Click(PickFileButton);
    RunPendingEvents();

    ASSERT_TRUE(WaitForWrites(HashField, 2));
    // The FIFO is described with size "-1", as QueryFileSize gives for anything that is neither a
    // file nor a folder.
    EXPECT_EQ(WritesTo(InputArea), std::vector{FileDescription(fifo, "-1", created)});
    // HashField gets only the busy notice and then an empty text: the FIFO is never opened for a
    // digest.
    EXPECT_EQ(WritesTo(HashField),
              (std::vector<std::string>{std::string(BusyNotice), std::string()}));
}

} // namespace
