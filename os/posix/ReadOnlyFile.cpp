#include "seam/ReadOnlyFile.h"

#include "os/posix/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A writer opening a leased file makes the kernel signal the lease holder with SIGIO, whose
// default action ends the process. Reading notices the break by itself (see LeaseBroken), so the
// signal carries nothing we need. A handler someone else installed is left alone.
void IgnoreLeaseBreakSignal() {
    struct sigaction current {};
    if (sigaction(SIGIO, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGIO, &ignore, nullptr);
}

int OpenReadOnly(const char* path) {
    int fd;
    do
        fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Bytes a read call delivered, tried again when a signal cut it short; 0 when it failed.
template <typename ReadCall> std::size_t ReadRetried(ReadCall call) {
    for (;;) {
        const ssize_t got = call();
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            return 0;
    }
}

} // namespace

struct ReadOnlyFile::State {
    FileDescriptor fd;
    bool leased = false;
    std::atomic<bool> broken = false;

    ~State() {
        if (leased && !broken)
            fcntl(fd.Get(), F_SETLEASE, F_UNLCK);
    }

    // A writer's open waits while we hold the lease; the kernel then reports the lease as on its
    // way to F_UNLCK (or gone, once lease-break-time ran out). Nothing the writer does can reach
    // the file before we let go, so every byte read until this check is the file's own. The
    // first reader to see the break lets the lease go at once.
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
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string& path) {
    static std::once_flag signalIgnored;
    std::call_once(signalIgnored, IgnoreLeaseBreakSignal);

    // Non-blocking, so that a FIFO or a file under another's write lease cannot stall the open.
    state_->fd.Reset(OpenReadOnly(path.c_str()));
    if (!state_->fd.IsOpen())
        return false;
    const int fd = state_->fd.Get();

    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;

    // The lease is refused with EAGAIN exactly when someone has the file open for writing. Other
    // refusals (not our file, no lease support) leave us reading without one.
    if (fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        state_->leased = true;
    else if (errno == EAGAIN || errno == EWOULDBLOCK)
        return false;

    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return true;
}

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    if (!state_->MayRead())
        return 0;
    return ReadRetried([&] { return read(state_->fd.Get(), into, size); });
}

// One descriptor serves both readers: pread keeps no position.
std::size_t ReadOnlyFile::ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset, int) {
    if (!state_->MayRead() || offset > std::uint64_t{std::numeric_limits<off_t>::max()})
        return 0;
    return ReadRetried(
        [&] { return pread(state_->fd.Get(), into, size, static_cast<off_t>(offset)); });
}

bool ReadOnlyFile::Intact() const {
    return !state_->broken;
}
