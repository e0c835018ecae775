#include "seam/ReadOnlyFile.h"

#include "os/posix/FileDescriptor.h"
#include "os/posix/LeaseBreaks.h"
#include "os/posix/LeaseFileSystems.h"
#include "os/posix/WriteWatch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/uio.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

int OpenReadOnly(const char* path) {
    int fd;
    do
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Bytes a read call delivered, tried again when a signal cut it short.
template <typename ReadCall> std::size_t ReadRetried(ReadCall call) {
    for (;;) {
        const ssize_t got = call();
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return ReadOnlyFile::Failed;
    }
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// What every writer leaves behind, on this host or another: a write sets the modification and
// change times, and a file system that keeps coarse times still shows a change of size.
bool SameStatus(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && SameTime(a.st_mtim, b.st_mtim) &&
           SameTime(a.st_ctim, b.st_ctim);
}

// A write holds the file's lock while it copies its bytes and sends its event only once they are
// in place; asking for the first byte of data takes the same lock on the local file systems, so
// it waits out a write that began before the read and still copies, and its event is then there.
// The position is put back for any read still to come.
void WaitForWriteUnderWay(int fd) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    lseek(fd, 0, SEEK_DATA);
    if (at >= 0)
        lseek(fd, at, SEEK_SET);
}

// The kernel reads a file ahead of its reader only a few hundred KiB, so on a file not in the page
// cache the reader waits on the device for every block and the device idles while the block is
// digested. Once a read has found bytes missing, the device is asked this far ahead of every read,
// in steps no larger than one request the kernel takes whole (its read-ahead window, 256 KiB
// for a sequential file by default; a larger one is cut there).
constexpr std::uint64_t ReadAheadDistance = std::uint64_t{32} << 20;
constexpr std::uint64_t ReadAheadStep = std::uint64_t{256} << 10;

} // namespace

struct ReadOnlyFile::State {
    FileDescriptor fd;
    LeaseBreakWatch watch;
    bool leased = false;
    WriteWatch writes; // for a read without a lease, which no writer waits for
    std::atomic<bool> broken = false;
    struct stat opened {}; // taken once the lease is held or writes are watched, before any read
    std::uint64_t position = 0; // Read's
    // Whether a read has found the file's bytes missing from the page cache, and whether the file
    // system can say so; until then a file is read as one in the cache, with nothing asked ahead.
    std::atomic<bool> cold = false;
    std::atomic<bool> mayAskCache = true;
    std::atomic<std::uint64_t> askedTo = 0; // the device has been asked for the bytes before this

    // A first try that takes only what the page cache holds costs a file in the cache nothing: it
    // is the read. What it cannot give (or any failure) is left to the ordinary read, which alone
    // says whether the file ended or failed.
    std::size_t ReadFrom(unsigned char* into, std::size_t size, std::uint64_t offset, off_t at) {
        if (!cold.load(std::memory_order_relaxed) && mayAskCache.load(std::memory_order_relaxed)) {
            iovec vector{into, size};
            const ssize_t got = preadv2(fd.Get(), &vector, 1, at, RWF_NOWAIT);
            if (got > 0)
                return static_cast<std::size_t>(got);
            if (got < 0 && errno == EAGAIN)
                cold = true;
            else if (got < 0 && errno == EOPNOTSUPP)
                mayAskCache = false;
        }
        if (cold.load(std::memory_order_relaxed)) {
            if (at >= 0) {
                std::call_once(directOnce, [this] { OpenDirect(); });
                if (const std::size_t got = ReadDirect(into, size, at); got != 0 && got != Failed)
                    return got;
            }
            if (!direct.IsOpen())
                AskAhead(offset, offset + size);
        }
        return ReadRetried(
            [&] { return at < 0 ? read(fd.Get(), into, size) : pread(fd.Get(), into, size, at); });
    }

    // Asks for the bytes from the read's offset to ReadAheadDistance beyond its end, less what was
    // asked for before. Both readers of ReadAt may ask; each step is asked for once.
    void AskAhead(std::uint64_t offset, std::uint64_t end) {
        const std::uint64_t until =
            std::min(end + ReadAheadDistance, static_cast<std::uint64_t>(opened.st_size));
        std::uint64_t from = askedTo.load(std::memory_order_relaxed);
        while (std::max(from, offset) < until) {
            const std::uint64_t start = std::max(from, offset);
            if (!askedTo.compare_exchange_weak(from, start + ReadAheadStep))
                continue;
            posix_fadvise(fd.Get(), static_cast<off_t>(start), static_cast<off_t>(ReadAheadStep),
                          POSIX_FADV_WILLNEED);
            from = start + ReadAheadStep;
        }
    }

    // The two readers of ReadAt digest faster than a fast device delivers, and on a file not in
    // the page cache what they wait for is the cache: its pages taken and filled, then copied out
    // again. So once the file is found cold they read past it, straight into their buffers, by a
    // second descriptor of the same file; the file is then not kept in the cache for a later read,
    // but the digest that cannot wait for it is this one. Nothing where the system cannot say how
    // such reads must be aligned, or the descriptor turns out to name another file.
    std::once_flag directOnce;
    FileDescriptor direct;
    std::uint64_t directMemoryAlign = 0;
    std::uint64_t directOffsetAlign = 0;

    void OpenDirect() {
        const std::string self = "/proc/self/fd/" + std::to_string(fd.Get());
        int reopened;
        do
            reopened = open(self.c_str(), O_RDONLY | O_DIRECT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        while (reopened < 0 && errno == EINTR);
        direct.Reset(reopened);
        struct statx about {};
        if (!direct.IsOpen() ||
            statx(direct.Get(), "", AT_EMPTY_PATH, STATX_INO | STATX_DIOALIGN, &about) != 0 ||
            (about.stx_mask & (STATX_INO | STATX_DIOALIGN)) != (STATX_INO | STATX_DIOALIGN) ||
            about.stx_dio_mem_align == 0 || about.stx_dio_offset_align == 0 ||
            about.stx_ino != opened.st_ino ||
            makedev(about.stx_dev_major, about.stx_dev_minor) != opened.st_dev) {
            direct.Reset(-1);
            return;
        }
        directMemoryAlign = about.stx_dio_mem_align;
        directOffsetAlign = about.stx_dio_offset_align;
    }

    // What the read past the cache gives, or 0 where it could not be made or gave nothing: the
    // ordinary read then decides, as it alone decides the end of the file and a failure.
    std::size_t ReadDirect(unsigned char* into, std::size_t size, off_t at) {
        if (!direct.IsOpen() || reinterpret_cast<std::uintptr_t>(into) % directMemoryAlign != 0 ||
            static_cast<std::uint64_t>(at) % directOffsetAlign != 0 ||
            size % directOffsetAlign != 0)
            return 0;
        return ReadRetried([&] { return pread(direct.Get(), into, size, at); });
    }

    ~State() {
        watch.Remove();
        if (leased && !broken)
            fcntl(fd.Get(), F_SETLEASE, F_UNLCK);
    }

    // A writer's open waits while we hold the lease; the kernel then reports the lease as on its
    // way to F_UNLCK, or gone once the break handler let it go. Nothing the writer does can reach
    // the file before we let go, so every byte read until this check is the file's own.
    bool MayRead() {
        if (broken)
            return false;
        if (leased && fcntl(fd.Get(), F_GETLEASE) != F_RDLCK) {
            if (!broken.exchange(true))
                fcntl(fd.Get(), F_SETLEASE, F_UNLCK);
            return false;
        }
        return true;
    }

    // False when another process holds the file open for writing. Other refusals (not our file,
    // no lease support) and a lease refused by a client with reasons of its own leave us reading
    // without one; the file's status still guards the read.
    bool TakeLease() {
        if (!watch.Add(fd.Get()))
            return true;
        if (fcntl(fd.Get(), F_SETLEASE, F_RDLCK) == 0) {
            leased = true;
            return true;
        }
        const int refusal = errno;
        watch.Remove();
        if (refusal != EAGAIN && refusal != EWOULDBLOCK)
            return true;
        struct statfs fileSystem {};
        return fstatfs(fd.Get(), &fileSystem) == 0 &&
               !LeasesAreTheKernelsOwn(static_cast<unsigned long>(fileSystem.f_type));
    }
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string& path) {
    // Non-blocking, so that a FIFO or a file under another's write lease cannot stall the open.
    state_->fd.Reset(OpenReadOnly(path.c_str()));
    if (!state_->fd.IsOpen())
        return false;
    const int fd = state_->fd.Get();

    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !state_->TakeLease())
        return false;
    if (!state_->leased)
        state_->writes.Add(fd);
    if (fstat(fd, &state_->opened) != 0)
        return false;

    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    if (!state_->MayRead())
        return 0;
    const std::size_t got = state_->ReadFrom(into, size, state_->position, -1);
    if (got != Failed)
        state_->position += got;
    return got;
}

// One descriptor serves both readers: pread keeps no position.
std::size_t ReadOnlyFile::ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset, int) {
    if (!state_->MayRead() || offset > std::uint64_t{std::numeric_limits<off_t>::max()})
        return 0;
    return state_->ReadFrom(into, size, offset, static_cast<off_t>(offset));
}

// A lease cannot see a writer on another host, nor one that reaches a user-space file system's
// files another way, and some files are read without one: the status is looked at in every case.
// The lease is looked at once more as well, for a break that came while a read was under way.
bool ReadOnlyFile::Intact() {
    struct stat now {};
    if (!state_->MayRead() || fstat(state_->fd.Get(), &now) != 0 ||
        !SameStatus(now, state_->opened))
        return false;
    if (!state_->leased)
        WaitForWriteUnderWay(state_->fd.Get());
    return !state_->writes.SawWrites();
}
