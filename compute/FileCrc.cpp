#include "compute/FileCrc.h"

#include "compute/Crc32.h"

#include <algorithm>
#include <new>

namespace {

// The digest's own unit: one CRC update per 4096 bytes.
constexpr std::size_t CrcUnit = 4096;

void LowerTo(std::atomic<std::uint64_t>& value, std::uint64_t bound) {
    std::uint64_t seen = value.load();
    while (bound < seen && !value.compare_exchange_weak(seen, bound)) {
    }
}

} // namespace

bool FileCrc::Open(const std::string& path) {
    if (!file_.Open(path))
        return false;
    constexpr std::size_t bytes = ReadOnlyFile::Readers * BlockSize;
    buffers_.reset(static_cast<unsigned char*>(operator new[](bytes, BufferAlign, std::nothrow)));
    if (!buffers_)
        return false;
    if (wantsHelper_)
        helper_.Start([this] { Help(); });
    return true;
}

// A block may be taken when none before it was short and its slot is free: the block SlotCount
// before it has been joined.
bool FileCrc::Take(std::uint64_t& index) {
    index = taken_.load();
    do {
        if (index >= end_ || index >= joined_ + SlotCount)
            return false;
    } while (!taken_.compare_exchange_weak(index, index + 1));
    return true;
}

void FileCrc::Digest(std::uint64_t index, int reader) {
    unsigned char* const buffer = buffers_.get() + reader * BlockSize;
    std::size_t size = 0;
    // A block past a short one is not needed: it is left unread.
    while (size < BlockSize && index <= end_ && !helper_.Stopping()) {
        const std::size_t got =
            file_.ReadAt(buffer + size, BlockSize - size, index * BlockSize + size, reader);
        if (got == 0 || got == ReadOnlyFile::Failed) {
            // Said before the block is handed over, so that the caller knows of a failure by the
            // time it joins the block, and at once, so that the other thread reads no further than
            // the block it is in.
            if (got == ReadOnlyFile::Failed)
                failed_ = true;
            LowerTo(end_, index);
            break;
        }
        size += got;
    }
    std::uint32_t reg = 0;
    for (std::size_t done = 0; done < size; done += CrcUnit)
        reg = Crc32Update(reg, buffer + done, std::min(CrcUnit, size - done));

    Slot& slot = slots_[index % SlotCount];
    slot.block = Block{size, reg};
    slot.ready = true;
    if (callerSleeps_)
        helper_.Wake();
}

// The four flags and counts are sequentially consistent: a side that goes to sleep says so and
// then looks once more, while the other changes what it waits for and then looks for a sleeper.
// One of the two always sees the other.
void FileCrc::Help() {
    for (;;) {
        std::uint64_t index = 0;
        if (Take(index)) {
            Digest(index, 1);
            continue;
        }
        helper_.Sleep([&] { helperSleeps_ = true; },
                      [&] {
                          const std::uint64_t next = taken_;
                          return next >= end_ || next < joined_ + SlotCount;
                      },
                      [&] { helperSleeps_ = false; });
        if (helper_.Stopping() || taken_ >= end_)
            return;
    }
}

FileCrc::Block FileCrc::Next() {
    if (ended_ || !buffers_)
        return {};
    for (;;) {
        const std::uint64_t joined = joined_.load(std::memory_order_relaxed);
        Slot& slot = slots_[joined % SlotCount];
        if (slot.ready) {
            const Block block = slot.block;
            slot.ready = false;
            joined_ = joined + 1;
            if (helperSleeps_)
                helper_.Wake();
            ended_ = block.size < BlockSize;
            return block;
        }
        // While the helper reads the next block, the caller reads one after it.
        std::uint64_t index = 0;
        if (Take(index)) {
            Digest(index, 0);
            continue;
        }
        helper_.Sleep([&] { callerSleeps_ = true; }, [&] { return slot.ready.load(); },
                      [&] { callerSleeps_ = false; });
    }
}
