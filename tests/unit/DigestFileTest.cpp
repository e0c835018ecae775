/*
 * Tests the file-digest path against the in-memory one, and checks how opening, leases and reading
 * behave on awkward files. Each test gets its own temporary folder from the fixture and writes
 * content into it. It then compares DigestOfFile with DigestOfBytes over the same bytes, or with
 * fixed digest texts. Paths that cannot be opened must give the failure text from UnopenedText.
 * FileSource is also driven directly to check unit sizes, read-ahead on and off, and the Intact
 * flag after another process asks to write, with helper child processes holding files open or
 * dropping privileges.
 */
#include "compute/DigestEngine.h"
#include "compute/FileSource.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The kinds every test here loops over; the order matters in ConcurrentDigestsShareNothing, which
// picks a kind by (t + round) % 3.
const DigestKind AllKinds[] = {DigestKind::Md5, DigestKind::Sha1, DigestKind::Crc32};

// The text DigestOfFile is expected to return when it cannot open a path: empty for MD5 and SHA-1,
// eight zeros for CRC-32. Eight zeros is also the CRC-32 of an empty file, so for that kind a
// failure and an empty file look alike.
std::string UnopenedText(DigestKind kind) {
    return kind == DigestKind::Crc32 ? "00000000" : "";
}

// Deterministic filler: the same seed always gives the same bytes, so a failing size can be
// reproduced; each byte keeps the low eight bits of one 32-bit draw.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

// Counts this process's descriptors by listing /proc/self/fd; the listing's own descriptor is
// counted in every call, so comparing two counts cancels it out.
std::size_t OpenDescriptorCount() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Gives each test a fresh folder under the system temporary directory and removes it afterwards,
// so names can be reused between tests.
class DigestFileTest : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern holds the created folder's name
    // afterwards; a failure stops the test before any file is written.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "digest-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Removes the folder with everything written into it, including the FIFO and the socket.
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (folder_ / name).string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is returned; an existing file of the same name is
        // truncated.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return path;
    }

    fs::path folder_;
};

TEST_F(DigestFileTest, FileDigestEqualsByteDigestAtBlockBoundaries) {
    const std::size_t block = FileSource::BlockSize;
    const std::size_t ring = FileSource::BlockSize * FileSource::BlockCount;
    // Sizes sit on and around 1 KiB, 4 KiB and 8 KiB, one FileSource block and one full ring of
    // BlockCount blocks, where a read that ends on or straddles a block could drop or repeat
    // bytes; the last two wrap the ring several times and end mid-block.
    const std::size_t sizes[] = {0,
                                 1,
                                 1023,
                                 1024,
                                 1025,
                                 4095,
                                 4096,
                                 4097,
                                 8192,
                                 8193,
                                 block - 1,
                                 block,
                                 block + 1,
                                 ring - 1,
                                 ring,
                                 ring + 1,
                                 3 * ring + 4096,
                                 5 * ring + 12345};
    for (std::size_t size : sizes) {
        // Seeding with the size gives each size different content while keeping it reproducible.
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        // Reusing one name overwrites the previous size's content.
        const std::string path = Write("content.bin", bytes);
        for (DigestKind kind : AllKinds)
            EXPECT_EQ(DigestOfFile(kind, path), DigestOfBytes(kind, bytes))
                << "size " << size << ", kind " << static_cast<int>(kind);
    }
}

TEST_F(DigestFileTest, EmptyFileGivesTheDigestsOfNothing) {
    const std::string path = Write("empty", "");
    EXPECT_EQ(DigestOfFile(DigestKind::Md5, path), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(DigestOfFile(DigestKind::Sha1, path), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(DigestOfFile(DigestKind::Crc32, path), "00000000");
}

TEST_F(DigestFileTest, PathBytesAreTakenAsTheyAre) {
    // The name's bytes go to the file system unchanged; the file created under it must be found
    // again, and a missing file under a similar name must give the failure text.
    const std::string notUtf8 = "\xFF\xFE\xB0\xA1.bin";
    const std::string path = Write(notUtf8, "abc");
    EXPECT_EQ(DigestOfFile(DigestKind::Crc32, path), "352441C2");
    EXPECT_EQ(DigestOfFile(DigestKind::Md5, (folder_ / "\xFF\xFE.none").string()), "");
}

TEST_F(DigestFileTest, WhatCannotBeOpenedGivesTheFailureText) {
    // A FIFO, a bound UNIX socket, the folder itself and two character devices all exist but are
    // not regular files to read.
    const std::string fifo = (folder_ / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = (folder_ / "socket").string();
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte fewer than sun_path holds, so the zero-initialised address keeps its
    // terminating null.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::string paths[] = {(folder_ / "missing").string(),
                                 "",
                                 folder_.string(),
                                 fifo,
                                 socketPath,
                                 "/dev/zero",
                                 "/dev/null"};
    // Counted before any call, so a descriptor left open by a failing DigestOfFile shows up in the
    // comparison at the end.
    const std::size_t descriptorsBefore = OpenDescriptorCount();
    for (const std::string& path : paths)
        for (DigestKind kind : AllKinds) {
            // A FIFO or a device must not hold the call: give it a deadline.
            auto digest = std::async(std::launch::async, DigestOfFile, kind, path);
            if (digest.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                ADD_FAILURE() << "digest of " << path << " did not return";
                // Opening the FIFO for writing releases a reader blocked in its open. quick_exit
                // then ends the process without waiting in the destructor of a future whose call
                // may still hang.
                close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
                std::quick_exit(1);
            }
            EXPECT_EQ(digest.get(), UnopenedText(kind)) << path;
        }
    // The listener is still open here, so it is in both counts.
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    close(listener);
}

TEST_F(DigestFileTest, FileWithoutReadPermissionCannotBeOpened) {
    const std::string path = Write("secret", "abc");
    // The file gets permission 0. The folder gets 0755 because mkdtemp creates it as 0700, and the
    // unprivileged child must still reach the file.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    // The superuser reads anything, so a child drops to an ordinary user first.
    const pid_t child = fork();
    if (child == 0) {
        // Only a root process needs to drop; the group goes first, because after setuid the
        // process could no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        // _exit leaves the child without running the test framework's exit handlers; the exit
        // status alone carries the result to the parent.
        for (DigestKind kind : AllKinds)
            if (DigestOfFile(kind, path) != UnopenedText(kind))
                _exit(1);
        _exit(0);
    }
    int status = -1;
    // The child must have ended normally, not by a signal, before its exit status means anything.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: a digest came back, 2: could not drop privileges";
}

// Whether the temporary folder's file system grants read leases at all; without them files are
// read unguarded, by design.
bool LeasesWork(const std::string& path) {
    // A read lease needs a read-only descriptor; if open fails, fcntl on -1 fails too and the
    // answer is false.
    const int fd = open(path.c_str(), O_RDONLY);
    const bool granted = fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    // Gives the lease straight back so it does not affect the test's own reads.
    fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
    return granted;
}

// A child process that opens the file with the given flags and holds it until told to go.
class HoldingProcess {
  public:
    // Two pipes. ready carries one byte from child to parent after the open: 'y' on success, 'n'
    // on failure. release is never written; the child waits on it until the parent closes its end.
    HoldingProcess(const std::string& path, int flags) {
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // Each side closes the ends it does not use; otherwise the child's read on release
            // would never see end-of-file while its own write end stayed open.
            close(ready[0]);
            close(release[1]);
            // A blocking open for writing can wait here while a lease is broken, so the
            // constructor does not return until the open has finished or been refused.
            const int fd = open(path.c_str(), flags);
            const char status = fd >= 0 ? 'y' : 'n';
            (void)!write(ready[1], &status, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        // If the child dies before writing, the read below sees end-of-file and status stays 'n'.
        char status = 'n';
        (void)!read(ready[0], &status, 1);
        close(ready[0]);
        holding_ = status == 'y';
        release_ = release[1];
    }
    ~HoldingProcess() {
        // Closing the write end lets the child's read return end-of-file. The child then exits,
        // which closes its descriptor, before waitpid reaps it.
        close(release_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    bool Holding() const { return holding_; }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

TEST_F(DigestFileTest, FileHeldOpenForWritingByAnotherProcessCannotBeOpened) {
    const std::string bytes = RandomBytes(10000, 7);
    const std::string path = Write("busy.bin", bytes);
    // Without leases DigestOfFile reads unguarded and a writer would not be refused, so the test
    // has nothing to check.
    if (!LeasesWork(path))
        GTEST_SKIP() << "no leases on this file system";
    {
        // The writer's descriptor stays open for this whole block, so every kind must see the file
        // as unopenable.
        HoldingProcess writer(path, O_WRONLY);
        ASSERT_TRUE(writer.Holding());
        for (DigestKind kind : AllKinds)
            EXPECT_EQ(DigestOfFile(kind, path), UnopenedText(kind));
    }
    {
        // Read leases coexist with other readers, so a file held only for reading is still
        // digested in full.
        HoldingProcess reader(path, O_RDONLY);
        ASSERT_TRUE(reader.Holding());
        for (DigestKind kind : AllKinds)
            EXPECT_EQ(DigestOfFile(kind, path), DigestOfBytes(kind, bytes)) << "readers share";
    }
}

TEST_F(DigestFileTest, WriterIsNeverHeldUpAndReadingStopsWhenItAsks) {
    // Twice the ring, so the helper thread is still reading when the writer comes.
    const std::size_t size = 2 * FileSource::BlockCount * FileSource::BlockSize;
    const std::string bytes = RandomBytes(size, 11);
    const std::string path = Write("guarded.bin", bytes);
    if (!LeasesWork(path))
        GTEST_SKIP() << "no leases on this file system";
    for (bool readAhead : {true, false}) {
        FileSource file(readAhead);
        ASSERT_TRUE(file.Open(path));
        std::string read;
        // Five units of 1024 take 5120 bytes before the writer comes, far short of the file.
        for (int i = 0; i < 5; ++i) {
            const auto unit = file.Read(1024);
            read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
        }
        // A non-blocking attempt fails at once but breaks our lease all the same, which also
        // signals this process.
        HoldingProcess attempt(path, O_WRONLY | O_NONBLOCK);
        EXPECT_FALSE(attempt.Holding());
        // Reading goes on until Read returns an empty unit; the break must end it before the
        // file's end, so read is shorter than bytes yet still a prefix of them.
        for (auto unit = file.Read(4096); !unit.empty(); unit = file.Read(4096))
            read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
        EXPECT_LT(read.size(), bytes.size()) << "read-ahead " << readAhead;
        EXPECT_EQ(read, bytes.substr(0, read.size())) << "read-ahead " << readAhead;
        // The break is recorded: Intact turns false once another process has asked to write.
        EXPECT_FALSE(file.Intact());
        // Still open here: a blocking writer gets in without waiting for lease-break-time.
        HoldingProcess writer(path, O_WRONLY);
        EXPECT_TRUE(writer.Holding());
    }
}

TEST_F(DigestFileTest, UndisturbedReadIsIntact) {
    const std::string bytes = RandomBytes(FileSource::BlockSize + 10, 12);
    const std::string path = Write("calm.bin", bytes);
    // Default-constructed, so read-ahead follows the class default.
    FileSource file;
    ASSERT_TRUE(file.Open(path));
    // Drains the file to its end; Intact is only checked afterwards.
    while (!file.Read(4096).empty()) {
    }
    EXPECT_TRUE(file.Intact());
}

TEST_F(DigestFileTest, ReadsKeepTheirUnitsAndEndEmptyWithAndWithoutReadAhead) {
    // Twice the ring plus 1500 bytes: when the ring is a multiple of 1024, 1024-byte units tile
    // everything but a last unit of 1500 - 1024 = 476 bytes.
    const std::size_t size = FileSource::BlockSize * FileSource::BlockCount * 2 + 1500;
    const std::string bytes = RandomBytes(size, 3);
    const std::string path = Write("units.bin", bytes);
    for (bool readAhead : {true, false}) {
        FileSource file(readAhead);
        ASSERT_TRUE(file.Open(path));
        std::string read;
        std::size_t shortReads = 0;
        for (auto unit = file.Read(1024); !unit.empty(); unit = file.Read(1024)) {
            read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
            // Exactly one short unit means units are joined across block boundaries and only the
            // final remainder falls short.
            shortReads += unit.size() < 1024;
        }
        EXPECT_EQ(read, bytes) << "read-ahead " << readAhead;
        EXPECT_EQ(shortReads, 1u);
        // Once the end is reached, further reads keep returning empty.
        EXPECT_TRUE(file.Read(1024).empty());
    }
}

TEST_F(DigestFileTest, SparseFileOverFourGibibytesIsDigestedWhole) {
    // 2^32 + 5000 bytes, beyond what a 32-bit size or offset can hold.
    const std::uint64_t size = (std::uint64_t{1} << 32) + 5000;
    const std::string path = (folder_ / "sparse.bin").string();
    {
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The first mark starts the file. The second spans offsets 2^32 - 7 to 2^32 + 4, across
        // the 32-bit boundary. The nine-byte last mark ends exactly at size. Everything between is
        // a hole that reads as zeros.
        const std::pair<std::uint64_t, std::string> marks[] = {
            {0, "start of the file"},
            {(std::uint64_t{1} << 32) - 7, "across 4 GiB"},
            {size - 9, "last byte"}};
        for (const auto& [offset, text] : marks)
            ASSERT_EQ(pwrite(fd, text.data(), text.size(), off_t(offset)), ssize_t(text.size()));
        close(fd);
    }
    // The last write sets the length, so this confirms the marks landed where intended before
    // digesting.
    ASSERT_EQ(fs::file_size(path), size);
    // Computed once over the same content by an independent CRC-32 (Python's zlib.crc32).
    EXPECT_EQ(DigestOfFile(DigestKind::Crc32, path), "C96C6C1F");
}

TEST_F(DigestFileTest, ConcurrentDigestsShareNothing) {
    const std::string first = RandomBytes(300000, 21);
    const std::string second = RandomBytes(70001, 22);
    const std::string paths[] = {Write("first.bin", first), Write("second.bin", second)};
    const std::string* contents[] = {&first, &second};
    // Expected values come from one thread before any concurrency, indexed by file then kind.
    std::string expected[2][3];
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k)
            expected[f][k] = DigestOfBytes(AllKinds[k], *contents[f]);

    // A counter rather than EXPECT inside the threads, checked once after all are joined.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    // Eight threads run twenty rounds each. f and k rotate with t + round, so at any moment
    // different threads digest different file and kind pairs. Each round also digests the other
    // content in memory, so state shared between calls would show as a mismatch.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const int f = (t + round) % 2;
                const int k = (t + round) % 3;
                if (DigestOfFile(AllKinds[k], paths[f]) != expected[f][k])
                    ++mismatches;
                if (DigestOfBytes(AllKinds[k], *contents[1 - f]) != expected[1 - f][k])
                    ++mismatches;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace
