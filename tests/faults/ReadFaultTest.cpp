// The read path over a file that fails, ends early or is wanted by a writer at chosen places, and
// callers that leave it mid-way.

#include "ScriptedFile.h"

#include "compute/DigestEngine.h"
#include "compute/FileCrc.h"
#include "compute/FileSource.h"

#include "support/KnownDigests.h"
#include "support/RandomBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace {

using namespace support;
using scripted::Never;

constexpr std::size_t Block = FileSource::BlockSize;
constexpr std::size_t Ring = FileSource::BlockSize * FileSource::BlockCount;

// A call that does not come back is a failure, not a hang of the suite.
template <typename Call> auto WithinDeadline(const char* what, Call call) {
    auto result = std::async(std::launch::async, call);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << what << " did not return";
        std::fflush(stdout);
        std::_Exit(1);
    }
    return result.get();
}

struct Case {
    const char* name;
    scripted::Script script;
    std::size_t digested; // the bytes the digest covers; Never: the text of a file not read
    // CRC-32's two readers may meet the change before a block ahead of it is read: the digest may
    // then end at an earlier block boundary, never later.
    bool crcMayEndSooner = false;
};

// A failed read is no end of the file: what was read before it is not the file's content.
TEST(ReadFaults, DigestCoversTheFileToItsEndOrShowsTheFailureResult) {
    const std::string content = RandomBytes(3 * Ring + 5000, 41);
    const Case cases[] = {
        {"file delivered in short reads of odd sizes",
         {content, Never, Never, 3 * 4096 + 3},
         content.size()},
        {"read fails within a block", {content, 5 * Block + 1000}, Never},
        {"read fails where a ring begins", {content, 2 * Ring}, Never},
        {"read fails after a short read", {content, Ring + 7, Never, 1000}, Never},
        {"first read fails", {content, 0}, Never},
        {"last read fails", {content, content.size()}, Never},
        {"file emptied before the second block", {content.substr(0, Block)}, Block},
        {"file grows while read",
         {content, Never, Never, Never, Ring, 1000, content.size()},
         content.size()},
        {"file shrinks while read",
         {content, Never, Never, Never, Never, 2 * Block, 2 * Block + 3000},
         2 * Block + 3000},
        {"file truncated to zero while read",
         {content, Never, Never, Never, Never, 2 * Block, 0},
         2 * Block,
         true},
        {"writer asks in the first block", {content, Never, 100}, Never},
        {"writer asks beyond the ring", {content, Never, 2 * Ring + 3}, Never},
        {"writer asks at the last byte", {content, Never, content.size() - 1}, Never},
    };
    for (const Case& c : cases)
        for (DigestKind kind : AllDigestKinds) {
            scripted::Play(c.script);
            const std::string digest =
                WithinDeadline(c.name, [&] { return DigestOfFile(kind, "f"); });
            const std::string expected = c.digested == Never
                                             ? UnopenedText(kind)
                                             : DigestOfBytes(kind, content.substr(0, c.digested));
            bool sooner = false;
            if (c.crcMayEndSooner && kind == DigestKind::Crc32) {
                for (std::size_t n = 0; n < c.digested; n += FileCrc::BlockSize)
                    sooner = sooner || digest == DigestOfBytes(kind, content.substr(0, n));
            }
            if (!sooner) {
                EXPECT_EQ(digest, expected) << c.name << ", kind " << static_cast<int>(kind);
            }
            // CRC-32's two readers: the other may have begun one read of a later block by then.
            EXPECT_LE(scripted::ReadsAfterTheEnd(), kind == DigestKind::Crc32 ? 1u : 0u) << c.name;
        }
}

// The CRC's reader that meets the end is not the last to read: the other's read of an earlier
// block may still be under way, and a writer that comes then is seen only by a look after it.
TEST(ReadFaults, CrcSeesAWriterThatCameWhileTheOtherReaderWasStillReading) {
    const std::string content = RandomBytes(2 * FileCrc::BlockSize + 5000, 45);
    // Rounds: a look taken too early races the writer, and may now and then come late enough.
    for (int round = 0; round < 10; ++round)
        for (std::size_t during : {std::size_t{10}, FileCrc::BlockSize + 10}) {
            scripted::Script script{content};
            script.writerDuringReadAt = during;
            scripted::Play(script);
            const std::string digest =
                WithinDeadline("the CRC", [&] { return DigestOfFile(DigestKind::Crc32, "f"); });
            ASSERT_TRUE(scripted::WriterCameDuringRead()) << "the end was met after that read";
            EXPECT_EQ(digest, "00000000") << "writer during the read of byte " << during;
        }
}

TEST(ReadFaults, CallerLeavingAtAnyPointEndsTheReader) {
    const std::string content = RandomBytes(4 * Ring, 42);
    for (bool readAhead : {true, false})
        for (std::size_t units : {0, 1, 300, 1000}) {
            scripted::Play({content});
            WithinDeadline("leaving the read", [&] {
                FileSource file(readAhead);
                EXPECT_TRUE(file.Open("f"));
                for (std::size_t i = 0; i < units; ++i)
                    file.Read(1024);
                return 0;
            });
        }
    // With the ring full the reader sleeps until the caller frees a slot, which it never does.
    scripted::Play({content});
    WithinDeadline("leaving a full ring", [&] {
        FileSource file;
        EXPECT_TRUE(file.Open("f"));
        file.Read(1024);
        for (int i = 0; i < 20000 && scripted::Delivered() < Ring; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(scripted::Delivered(), Ring);
        return 0;
    });
}

TEST(ReadFaults, CallerLeavingTheCrcAtAnyPointEndsItsHelper) {
    constexpr std::size_t CrcBlock = FileCrc::BlockSize;
    const std::string content = RandomBytes(3 * FileCrc::SlotCount * CrcBlock, 44);
    for (bool helper : {true, false})
        for (std::size_t blocks : {0, 1, 5}) {
            scripted::Play({content});
            WithinDeadline("leaving the CRC", [&] {
                FileCrc file(helper);
                EXPECT_TRUE(file.Open("f"));
                for (std::size_t i = 0; i < blocks; ++i)
                    EXPECT_EQ(file.Next().size, CrcBlock);
                return 0;
            });
        }
    // The helper fills every slot after the caller's first block, then sleeps until the caller
    // joins one, which it never does.
    scripted::Play({content});
    WithinDeadline("leaving full slots", [&] {
        FileCrc file;
        EXPECT_TRUE(file.Open("f"));
        file.Next();
        const std::size_t full = (FileCrc::SlotCount + 1) * CrcBlock;
        for (int i = 0; i < 20000 && scripted::Delivered() < full; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(scripted::Delivered(), full);
        return 0;
    });
}

// A digest told to stop reads no further than the blocks already under way, in either read path.
TEST(ReadFaults, ADigestToldToStopLeavesTheRestOfTheFileUnread) {
    const std::string content = RandomBytes(16 * Ring, 45);
    const std::size_t crcInFlight = (FileCrc::SlotCount + 2) * FileCrc::BlockSize;
    for (DigestKind kind : AllDigestKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        scripted::Play({content});
        int asked = 0;
        const std::string digest = WithinDeadline("a stopped digest", [&] {
            return DigestOfFileWithProgress(kind, "f", {}, [&asked] { return ++asked == 2; });
        });
        EXPECT_EQ(digest, UnopenedText(kind));
        EXPECT_EQ(asked, 2);
        const std::size_t inFlight = kind == DigestKind::Crc32 ? crcInFlight : Ring + Block;
        EXPECT_LE(scripted::Delivered(), inFlight) << "of " << content.size();
    }
}

TEST(ReadFaults, UnitsArriveWholeAndInOrderOverShortSystemReads) {
    const std::string content = RandomBytes(5 * Ring + 333, 43);
    for (std::size_t mostPerRead : {std::size_t{511}, Block / 3, Never})
        for (std::size_t unit : {std::size_t{1024}, std::size_t{4096}}) {
            scripted::Play({content, Never, Never, mostPerRead});
            FileSource file;
            ASSERT_TRUE(file.Open("f"));
            std::string read;
            for (auto got = file.Read(unit); !got.empty(); got = file.Read(unit)) {
                read.append(reinterpret_cast<const char*>(got.data()), got.size());
                if (got.size() < unit) {
                    EXPECT_EQ(read.size(), content.size()) << "short only at the end";
                }
            }
            EXPECT_TRUE(read == content) << "reads of " << mostPerRead << ", unit " << unit;
        }
}

} // namespace
