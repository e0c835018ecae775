// Files that only a POSIX system has or treats its own way: names that are not UTF-8, FIFOs,
// sockets and devices, permission bits, and read leases against writers in other processes.

#include "compute/DigestEngine.h"
#include "compute/FileCrc.h"
#include "compute/FileSource.h"

#include "support/FileAccess.h"
#include "support/KnownDigests.h"
#include "support/RandomBytes.h"
#include "support/TempFolder.h"
#include "support/posix/HoldingProcess.h"
#include "support/posix/OpenGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace support;

class DigestOfFilePosixTest : public ::testing::Test {
  protected:
    TempFolder folder;
};

// Whether the temporary folder's file system grants read leases at all; without them files are
// read unguarded, by design.
bool LeasesWork(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    const bool granted = fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
    return granted;
}

TEST_F(DigestOfFilePosixTest, PathBytesAreTakenAsTheyAre) {
    const std::string notUtf8 = "\xFF\xFE\xB0\xA1.bin";
    const std::string path = folder.Write(notUtf8, "abc");
    EXPECT_EQ(DigestOfFile(DigestKind::Crc32, path), Crc32OfAbc);
    EXPECT_EQ(DigestOfFile(DigestKind::Md5, folder / "\xFF\xFE.none"), "");
}

TEST_F(DigestOfFilePosixTest, WhatCannotBeOpenedGivesTheFailureText) {
    const std::string fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = folder / "socket";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::string paths[] = {folder / "missing", "",          folder.Path(), fifo,
                                 socketPath,         "/dev/zero", "/dev/null"};
    const std::size_t descriptorsBefore = Listing("/proc/self/fd").size();
    for (const std::string& path : paths)
        for (DigestKind kind : AllDigestKinds) {
            // A FIFO or a device must not hold the call: give it a deadline.
            auto digest = std::async(std::launch::async, DigestOfFile, kind, path);
            if (digest.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                ADD_FAILURE() << "digest of " << path << " did not return";
                close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
                std::quick_exit(1);
            }
            EXPECT_EQ(digest.get(), UnopenedText(kind)) << path;
        }
    EXPECT_EQ(Listing("/proc/self/fd").size(), descriptorsBefore);
    close(listener);
}

TEST_F(DigestOfFilePosixTest, FileWithoutReadPermissionCannotBeOpened) {
    const std::string path = folder.Write("secret", "abc");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    // The superuser reads anything, so a child drops to an ordinary user first.
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        for (DigestKind kind : AllDigestKinds)
            if (DigestOfFile(kind, path) != UnopenedText(kind))
                _exit(1);
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a digest came back, 2: could not drop privileges";
}

TEST_F(DigestOfFilePosixTest, FileHeldOpenForWritingByAnotherProcessCannotBeOpened) {
    const std::string bytes = RandomBytes(10000, 7);
    const std::string path = folder.Write("busy.bin", bytes);
    if (!LeasesWork(path))
        GTEST_SKIP() << "no leases on this file system";
    {
        HoldingProcess writer(path, O_WRONLY);
        ASSERT_TRUE(writer.Holding());
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), UnopenedText(kind));
    }
    {
        HoldingProcess reader(path, O_RDONLY);
        ASSERT_TRUE(reader.Holding());
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), DigestOfBytes(kind, bytes)) << "readers share";
    }
}

TEST_F(DigestOfFilePosixTest, WriterIsNeverHeldUpAndReadingStopsWhenItAsks) {
    // Twice the ring, so the helper thread is still reading when the writer comes.
    const std::size_t size = 2 * FileSource::BlockCount * FileSource::BlockSize;
    const std::string bytes = RandomBytes(size, 11);
    const std::string path = folder.Write("guarded.bin", bytes);
    if (!LeasesWork(path))
        GTEST_SKIP() << "no leases on this file system";
    for (bool readAhead : {true, false}) {
        FileSource file(readAhead);
        ASSERT_TRUE(file.Open(path));
        std::string read;
        for (int i = 0; i < 5; ++i) {
            const auto unit = file.Read(1024);
            read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
        }
        // A non-blocking attempt fails at once but breaks our lease all the same, which also
        // signals this process.
        HoldingProcess attempt(path, O_WRONLY | O_NONBLOCK);
        EXPECT_FALSE(attempt.Holding());
        for (auto unit = file.Read(4096); !unit.empty(); unit = file.Read(4096))
            read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
        EXPECT_LT(read.size(), bytes.size()) << "read-ahead " << readAhead;
        EXPECT_EQ(read, bytes.substr(0, read.size())) << "read-ahead " << readAhead;
        EXPECT_FALSE(file.Intact());
        // Still open here: a blocking writer gets in without waiting for lease-break-time.
        HoldingProcess writer(path, O_WRONLY);
        EXPECT_TRUE(writer.Holding());
    }
}

// Takes the file's pages out of the page cache, then reads the given ranges back in (and nothing
// beyond them); false where the file system keeps its files in memory anyway.
bool CacheOnly(const std::string& path,
               std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
    const int fd = open(path.c_str(), O_RDONLY);
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    unsigned char byte = 0;
    iovec one{&byte, 1};
    const bool out = preadv2(fd, &one, 1, 0, RWF_NOWAIT) < 0 && errno == EAGAIN;
    posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    std::string buffer;
    for (const auto& [from, to] : ranges) {
        buffer.resize(to - from);
        EXPECT_EQ(pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(from)),
                  static_cast<ssize_t>(buffer.size()));
    }
    close(fd);
    return out;
}

// Out of the page cache, the readers read past it by a descriptor of their own: the lease still
// stops them.
TEST_F(DigestOfFilePosixTest, CrcReadersStopWhenAWriterAsks) {
    // More blocks than the helper may finish ahead, so both are still reading when the writer
    // comes.
    const std::size_t size = 4 * FileCrc::SlotCount * FileCrc::BlockSize;
    const std::string bytes = RandomBytes(size, 13);
    const std::string path = folder.Write("guarded-crc.bin", bytes);
    if (!LeasesWork(path))
        GTEST_SKIP() << "no leases on this file system";
    for (bool cold : {false, true})
        for (bool helper : {true, false}) {
            SCOPED_TRACE(testing::Message() << "cold " << cold << ", helper " << helper);
            if (cold && !CacheOnly(path, {}))
                continue; // a file system that keeps its files in memory
            FileCrc file(helper);
            ASSERT_TRUE(file.Open(path));
            std::size_t joined = file.Next().size;
            HoldingProcess attempt(path, O_WRONLY | O_NONBLOCK);
            EXPECT_FALSE(attempt.Holding());
            for (FileCrc::Block block = file.Next(); block.size > 0; block = file.Next())
                joined += block.size;
            EXPECT_LT(joined, bytes.size());
            EXPECT_FALSE(file.Intact());
            HoldingProcess writer(path, O_WRONLY);
            EXPECT_TRUE(writer.Holding());
        }
}

// With the ring full the reader sleeps until the caller frees a block; the CRC's helper sleeps
// likewise once its slots are full. A writer that comes then must get in at once all the same, not
// after lease-break-time (45 s by default).
TEST_F(DigestOfFilePosixTest, WriterGetsInWhileTheReadersWaitForRoom) {
    const std::size_t size = 4 * FileCrc::SlotCount * FileCrc::BlockSize;
    const std::string path = folder.Write("waiting.bin", RandomBytes(size, 14));
    if (!LeasesWork(path))
        GTEST_SKIP() << "no leases on this file system";
    {
        FileSource file;
        ASSERT_TRUE(file.Open(path));
        file.Read(1024);
        HoldingProcess writer(path, O_WRONLY, 10);
        EXPECT_TRUE(writer.Holding()) << "a writer waited on a sleeping read-ahead";
        while (!file.Read(4096).empty()) {
        }
        EXPECT_FALSE(file.Intact());
    }
    {
        FileCrc file;
        ASSERT_TRUE(file.Open(path));
        file.Next();
        HoldingProcess writer(path, O_WRONLY, 10);
        EXPECT_TRUE(writer.Holding()) << "a writer waited on a sleeping CRC helper";
        while (file.Next().size == FileCrc::BlockSize) {
        }
        EXPECT_FALSE(file.Intact());
    }
}

// A file of another user is read without a lease (only its owner or CAP_LEASE may take one): a
// writer meanwhile breaks nothing, and only the file's status tells. The reader drops to an
// ordinary user with no capabilities; the writer appends while the first read is held.
TEST_F(DigestOfFilePosixTest, FileReadWithoutALeaseShowsAWriterThatCameMeanwhile) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: to hold a read with fanotify, and a file of another user";
    const std::string bytes = RandomBytes(3 * FileCrc::BlockSize + 1000, 15);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    for (bool writer : {true, false})
        for (DigestKind kind : AllDigestKinds) {
            const std::string path = folder.Write("theirs.bin", bytes);
            int go[2], answer[2];
            ASSERT_EQ(pipe(go), 0);
            ASSERT_EQ(pipe(answer), 0);
            const pid_t child = fork();
            if (child == 0) {
                close(go[1]);
                close(answer[0]);
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(2);
                char ready;
                if (read(go[0], &ready, 1) != 1)
                    _exit(3);
                const std::string digest = "=" + DigestOfFile(kind, path);
                (void)!write(answer[1], digest.data(), digest.size());
                _exit(0);
            }
            close(go[0]);
            close(answer[1]);
            // Armed after the fork: a child holding the gate's descriptor would keep it shut.
            OpenGate gate(path, OpenGate::Holds::Reads);
            EXPECT_TRUE(gate.Available()) << "no fanotify permission events";
            (void)!write(go[1], "g", 1);
            close(go[1]);
            EXPECT_TRUE(gate.WaitForOpen()) << "the reader never read";
            if (writer) {
                const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
                EXPECT_EQ(write(fd, "more", 4), 4);
                close(fd);
            }
            gate.Release();
            char got[128];
            const ssize_t length = read(answer[0], got, sizeof got);
            close(answer[0]);
            int status = -1;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "could not drop to nobody";
            ASSERT_GT(length, 0);
            EXPECT_EQ(std::string(got + 1, length - 1),
                      writer ? UnopenedText(kind) : DigestOfBytes(kind, bytes))
                << "writer " << writer << ", kind " << static_cast<int>(kind);
        }
}

// A read that finds part of a block in the page cache delivers that part at once and the rest
// from the device, which is then asked ahead of the reader: the units still come whole and in
// order, to the end, for both ways of reading.
TEST_F(DigestOfFilePosixTest, FileOutOfThePageCacheOrPartlyInItGivesTheDigestOfItsBytes) {
    constexpr std::size_t Block = FileSource::BlockSize;
    const std::string bytes = RandomBytes(9 * Block + 3000, 16);
    const std::string path = folder.Write("cold.bin", bytes);
    const std::initializer_list<std::pair<std::size_t, std::size_t>> patterns[] = {
        {},
        {{0, 5000}},
        {{100000, 700000}, {3 * Block - 8192, 3 * Block + 4096}, {9 * Block, 9 * Block + 100}},
    };
    for (const auto& cached : patterns)
        for (DigestKind kind : AllDigestKinds) {
            if (!CacheOnly(path, cached))
                GTEST_SKIP() << "this file system keeps its files in memory";
            EXPECT_EQ(DigestOfFile(kind, path), DigestOfBytes(kind, bytes))
                << "kind " << static_cast<int>(kind) << ", " << cached.size() << " ranges cached";
        }
}

TEST_F(DigestOfFilePosixTest, UndisturbedReadIsIntact) {
    const std::string bytes = RandomBytes(FileSource::BlockSize + 10, 12);
    const std::string path = folder.Write("calm.bin", bytes);
    FileSource file;
    ASSERT_TRUE(file.Open(path));
    while (!file.Read(4096).empty()) {
    }
    EXPECT_TRUE(file.Intact());
}

} // namespace
