#include "compute/FileSource.h"

#include <new>

namespace {

// How many blocks, delivered or freed, wake a side that found the ring empty or full.
constexpr std::uint64_t WakeBatch = FileSource::BlockCount / 2;

} // namespace

bool FileSource::Open(const std::string& path) {
    if (!file_.Open(path))
        return false;

    storage_.reset(new (std::nothrow) unsigned char[BlockSize * BlockCount]);
    if (!storage_)
        return false;

    if (readAhead_)
        reader_.Start([this] { ReadAhead(); });
    return true;
}

unsigned char* FileSource::BlockAt(std::uint64_t sequence) const {
    return storage_.get() + (sequence % BlockCount) * BlockSize;
}

FileSource::Fill FileSource::FillBlock(unsigned char* block) {
    Fill fill;
    while (fill.size < BlockSize) {
        const std::size_t got = file_.Read(block + fill.size, BlockSize - fill.size);
        if (got == 0 || got == ReadOnlyFile::Failed) {
            // Nothing more is delivered; a failure also makes the whole read worthless.
            fill.last = true;
            fill.failed = got == ReadOnlyFile::Failed;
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
    if (full())
        reader_.Sleep([&] { readerWakesAt_ = sequence - BlockCount + WakeBatch; },
                      [&] { return !full(); }, [&] { readerWakesAt_ = 0; });
    return !reader_.Stopping();
}

void FileSource::ReadAhead() {
    for (std::uint64_t sequence = 0; AwaitFreeSlot(sequence); ++sequence) {
        const Fill fill = FillBlock(BlockAt(sequence));
        fills_[sequence % BlockCount] = fill;
        filled_ = sequence + 1;
        const std::uint64_t wakesAt = callerWakesAt_;
        if (wakesAt != 0 && (fill.last || sequence + 1 >= wakesAt))
            reader_.Wake();
        if (fill.last)
            return;
    }
}

void FileSource::AwaitBlock() {
    const std::uint64_t released = released_.load(std::memory_order_relaxed);
    if (filled_ != released)
        return;
    reader_.Sleep([&] { callerWakesAt_ = released + WakeBatch; },
                  [&] { return filled_ != released; }, [&] { callerWakesAt_ = 0; });
}

void FileSource::NextBlock() {
    if (!storage_) {
        current_ = Fill{0, true};
    } else if (!reader_.Running()) {
        current_ = FillBlock(BlockAt(0));
        block_ = BlockAt(0);
    } else {
        if (holding_) {
            const std::uint64_t released = released_.load(std::memory_order_relaxed) + 1;
            released_ = released;
            const std::uint64_t wakesAt = readerWakesAt_;
            if (wakesAt != 0 && released >= wakesAt)
                reader_.Wake();
        }
        AwaitBlock();
        const std::uint64_t released = released_.load(std::memory_order_relaxed);
        current_ = fills_[released % BlockCount];
        block_ = BlockAt(released);
    }
    failed_ = failed_ || current_.failed;
    holding_ = true;
    offset_ = 0;
}
