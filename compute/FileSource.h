#pragma once
// Reading a file for a digest: read from the system in large blocks by a helper thread while the
// caller digests the block before, and handed out in the digest's own units.

#include "compute/HelperThread.h"
#include "seam/ReadOnlyFile.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class FileSource {
  public:
    // Without read-ahead (or when no thread can be started) the caller reads each block itself.
    explicit FileSource(bool readAhead = true) : readAhead_(readAhead) {}
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False when the path names no regular file, cannot be read, or another process holds the
    // file open for writing.
    bool Open(const std::string& path);

    // One read of up to `unit` bytes at the current position, `unit` dividing BlockSize. Short
    // only at the end of the file or where the system failed to read; after that always empty.
    std::span<const unsigned char> Read(std::size_t unit) {
        // Called once per kilobyte: the common case stays inline.
        if (!holding_ || (offset_ == current_.size && !current_.last))
            NextBlock();
        const std::size_t count = std::min(unit, current_.size - offset_);
        const std::span<const unsigned char> delivered(block_ + offset_, count);
        offset_ += count;
        return delivered;
    }

    // Asked once reading has ended: false when a read failed, or the file may have changed while
    // it was read (another program asked to write it); what was read must then not be taken for
    // the file's content.
    bool Intact() { return !failed_ && file_.Intact(); }

    // The system is read in blocks this large, BlockCount of them in flight.
    static constexpr std::size_t BlockSize = std::size_t{512} << 10;
    static constexpr std::size_t BlockCount = 4;

  private:
    struct Fill {
        std::size_t size = 0;
        bool last = false;
        bool failed = false; // the read after the block's bytes failed
    };
    Fill FillBlock(unsigned char* block);
    unsigned char* BlockAt(std::uint64_t sequence) const;
    void ReadAhead();
    bool AwaitFreeSlot(std::uint64_t sequence);
    void AwaitBlock();
    void NextBlock();

    const bool readAhead_;
    ReadOnlyFile file_;
    std::unique_ptr<unsigned char[]> storage_;

    // A ring of blocks in file order: block n lives in slot n % BlockCount. Each side only counts
    // the blocks it is done with, so passing a block costs no lock and no system call. A side that
    // finds the ring empty (or full) sleeps until half of it is ready, so that the faster side
    // sleeps once per half ring rather than once per block; the other side wakes it only then.
    Fill fills_[BlockCount];
    alignas(64) std::atomic<std::uint64_t> filled_ = 0;   // blocks the reader has delivered
    alignas(64) std::atomic<std::uint64_t> released_ = 0; // blocks the caller is done with
    // While a side sleeps: the other side's count that wakes it; 0 while it is awake.
    alignas(64) std::atomic<std::uint64_t> callerWakesAt_ = 0;
    std::atomic<std::uint64_t> readerWakesAt_ = 0;

    // The caller's block.
    bool holding_ = false;
    const unsigned char* block_ = nullptr;
    Fill current_;
    std::size_t offset_ = 0;
    bool failed_ = false;

    // Last, so that it is stopped before anything it reads into goes.
    HelperThread reader_;
};
