#include "digest/FileSource.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// A writer opening a leased file makes the kernel signal the lease holder with SIGIO, whose
// default action ends the process. The writer waits until the lease is released (or the kernel's
// lease-break-time runs out), so the signal carries nothing we need. A handler someone else
// installed is left alone.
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

FileSource::~FileSource() {
    if (reader_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        reader_.join();
    }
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

    storage_.reset(new (std::nothrow) unsigned char[BlockSize * BlockCount]);
    if (!storage_)
        return false;

    if (readAhead_) {
        try {
            reader_ = std::thread(&FileSource::ReadAhead, this);
        } catch (const std::system_error&) {
        }
    }
    return true;
}

unsigned char* FileSource::BlockAt(std::size_t sequence) const {
    return storage_.get() + (sequence % BlockCount) * BlockSize;
}

FileSource::Fill FileSource::FillBlock(unsigned char* block) {
    Fill fill;
    while (fill.size < BlockSize) {
        const ssize_t got = read(fd_.Get(), block + fill.size, BlockSize - fill.size);
        if (got > 0) {
            fill.size += static_cast<std::size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // End of file, or a failed read: either way nothing more is delivered.
            fill.last = true;
            break;
        }
    }
    return fill;
}

void FileSource::ReadAhead() {
    for (std::size_t sequence = 0;; ++sequence) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || sequence - released_ < BlockCount; });
            if (stopping_)
                return;
        }
        const Fill fill = FillBlock(BlockAt(sequence));
        {
            const std::lock_guard lock(mutex_);
            fills_[sequence % BlockCount] = fill;
            filled_ = sequence + 1;
        }
        changed_.notify_all();
        if (fill.last)
            return;
    }
}

void FileSource::NextBlock() {
    if (!storage_) {
        current_ = Fill{0, true};
    } else if (!reader_.joinable()) {
        current_ = FillBlock(BlockAt(0));
        block_ = BlockAt(0);
    } else {
        std::unique_lock lock(mutex_);
        if (holding_) {
            ++released_;
            changed_.notify_all();
        }
        changed_.wait(lock, [&] { return filled_ > released_; });
        current_ = fills_[released_ % BlockCount];
        block_ = BlockAt(released_);
    }
    holding_ = true;
    offset_ = 0;
}
