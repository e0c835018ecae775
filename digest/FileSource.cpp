#include "digest/FileSource.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A writer opening a leased file makes the kernel signal the lease holder with SIGIO, whose
// default action ends the process. The writer simply waits for the lease, so the signal carries
// nothing we need. A handler someone else installed is left alone.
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

} // namespace

FileDescriptor::~FileDescriptor() {
    Reset(-1);
}

void FileDescriptor::Reset(int fd) {
    if (fd_ >= 0)
        close(fd_);
    fd_ = fd;
}

FileSource::~FileSource() {
    if (leased_)
        fcntl(fd_.Get(), F_SETLEASE, F_UNLCK);
}

bool FileSource::Open(const std::string& path) {
    static std::once_flag signalIgnored;
    std::call_once(signalIgnored, IgnoreLeaseBreakSignal);

    // Non-blocking, so that a FIFO or a file under another's write lease cannot stall the open.
    fd_.Reset(OpenReadOnly(path.c_str()));
    if (!fd_.IsOpen())
        return false;

    struct stat status {};
    if (fstat(fd_.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;

    // The lease is refused with EAGAIN exactly when someone has the file open for writing. Other
    // refusals (not our file, no lease support) leave us reading without one.
    if (fcntl(fd_.Get(), F_SETLEASE, F_RDLCK) == 0)
        leased_ = true;
    else if (errno == EAGAIN || errno == EWOULDBLOCK)
        return false;

    posix_fadvise(fd_.Get(), 0, 0, POSIX_FADV_SEQUENTIAL);

    block_.reset(new (std::nothrow) unsigned char[BlockSize]);
    return block_ != nullptr;
}

void FileSource::Fill() {
    while (end_ < BlockSize) {
        const ssize_t got = read(fd_.Get(), block_.get() + end_, BlockSize - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // End of file, or a failed read: either way nothing more is delivered.
            exhausted_ = true;
            return;
        }
    }
}

std::span<const unsigned char> FileSource::Read(std::size_t unit) {
    unit = std::min(unit, BlockSize);
    if (end_ - begin_ < unit && !exhausted_ && block_) {
        std::memmove(block_.get(), block_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
        Fill();
    }
    const std::size_t count = std::min(unit, end_ - begin_);
    const std::span<const unsigned char> delivered(block_.get() + begin_, count);
    begin_ += count;
    return delivered;
}
