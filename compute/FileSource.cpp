#include "compute/FileSource.h"

#include <new>
#include <system_error>

namespace {

// How many blocks, delivered or freed, wake a side that found the ring empty or full.
constexpr std::uint64_t WakeBatch = FileSource::BlockCount / 2;

} // namespace

FileSource::~FileSource() {
    if (reader_.joinable()) {
        stopping_ = true;
        Wake();
        reader_.join();
    }
}

// Sleeping goes through a condition variable rather than std::atomic::wait: the Windows build's
// library (GCC 12, no address wait there) can lose a notification. The lock orders the wake after a
// sleeper's last look at the counts; the sleeper needs it back when it wakes, so it is let go
// before the notification.
void FileSource::Wake() {
    { const std::lock_guard lock(sleep_); }
    woken_.notify_one();
}

bool FileSource::Open(const std::string& path) {
    if (!file_.Open(path))
        return false;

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

unsigned char* FileSource::BlockAt(std::uint64_t sequence) const {
    return storage_.get() + (sequence % BlockCount) * BlockSize;
}

FileSource::Fill FileSource::FillBlock(unsigned char* block) {
    Fill fill;
    while (fill.size < BlockSize) {
        const std::size_t got = file_.Read(block + fill.size, BlockSize - fill.size);
        if (got == 0) {
            // End of file, or a failed read: either way nothing more is delivered.
            fill.last = true;
            break;
        }
        fill.size += got;
    }
    return fill;
}

// The four counters are sequentially consistent: a side that goes to sleep publishes its wake
// count and then looks at the other's count once more, while the other publishes its count and
// then looks for a sleeper. One of the two always sees the other.

bool FileSource::AwaitFreeSlot(std::uint64_t sequence) {
    const auto full = [&] { return sequence - released_.load() == BlockCount; };
    if (!full())
        return !stopping_;
    std::unique_lock lock(sleep_);
    readerWakesAt_ = sequence - BlockCount + WakeBatch;
    woken_.wait(lock, [&] { return stopping_ || !full(); });
    readerWakesAt_ = 0;
    return !stopping_;
}

void FileSource::ReadAhead() {
    for (std::uint64_t sequence = 0; AwaitFreeSlot(sequence); ++sequence) {
        const Fill fill = FillBlock(BlockAt(sequence));
        fills_[sequence % BlockCount] = fill;
        filled_ = sequence + 1;
        const std::uint64_t wakesAt = callerWakesAt_;
        if (wakesAt != 0 && (fill.last || sequence + 1 >= wakesAt))
            Wake();
        if (fill.last)
            return;
    }
}

void FileSource::AwaitBlock() {
    const std::uint64_t released = released_.load(std::memory_order_relaxed);
    if (filled_ != released)
        return;
    std::unique_lock lock(sleep_);
    callerWakesAt_ = released + WakeBatch;
    woken_.wait(lock, [&] { return filled_ != released; });
    callerWakesAt_ = 0;
}

void FileSource::NextBlock() {
    if (!storage_) {
        current_ = Fill{0, true};
    } else if (!reader_.joinable()) {
        current_ = FillBlock(BlockAt(0));
        block_ = BlockAt(0);
    } else {
        if (holding_) {
            const std::uint64_t released = released_.load(std::memory_order_relaxed) + 1;
            released_ = released;
            const std::uint64_t wakesAt = readerWakesAt_;
            if (wakesAt != 0 && released >= wakesAt)
                Wake();
        }
        AwaitBlock();
        const std::uint64_t released = released_.load(std::memory_order_relaxed);
        current_ = fills_[released % BlockCount];
        block_ = BlockAt(released);
    }
    holding_ = true;
    offset_ = 0;
}
