#pragma once
// The CRC-32 of a file, read and digested by two threads at once. The caller and a helper each take
// the next block of the file, read it into a buffer of their own and digest it there; the caller
// joins the blocks' registers in file order (CRC-32 is linear, so blocks digested apart join
// exactly). Only a block's size and register pass between the threads: its bytes never leave the
// cache of the core that read them.

#include "compute/HelperThread.h"
#include "seam/ReadOnlyFile.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

class FileCrc {
  public:
    // Without a helper (or when no thread can be started) the caller digests every block itself.
    explicit FileCrc(bool helper = true) : wantsHelper_(helper) {}
    FileCrc(const FileCrc&) = delete;
    FileCrc& operator=(const FileCrc&) = delete;

    // False when the path names no regular file, cannot be read, or another process holds the
    // file open for writing.
    bool Open(const std::string& path);

    struct Block {
        std::size_t size = 0;
        std::uint32_t reg = 0; // the register over the block's bytes, started from 0
    };
    // The next block in file order. Short only at the end of the file or where the system failed
    // to read; after that always empty.
    Block Next();

    // Asked once Next has given the last block: false when a read failed, or the file may have
    // changed while it was read (another program asked to write it); what was read must then not
    // be taken for the file's content. By then both readers are done with every block up to the
    // end, so this is the last look at the file after the last read that counts.
    bool Intact() { return !failed_ && file_.Intact(); }

    // The system is read in blocks this large; the helper may finish up to SlotCount blocks
    // before the caller joins them.
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;
    static constexpr std::size_t SlotCount = 8;

  private:
    struct Slot {
        Block block;
        std::atomic<bool> ready = false;
    };
    bool Take(std::uint64_t& index);
    void Digest(std::uint64_t index, int reader);
    void Help();

    const bool wantsHelper_;
    ReadOnlyFile file_;
    // Reader 0's (the caller), then reader 1's. Page-aligned, so that the system may read a block
    // straight into it, past its page cache.
    static constexpr std::align_val_t BufferAlign{4096};
    struct FreeBuffers {
        void operator()(unsigned char* buffers) const { operator delete[](buffers, BufferAlign); }
    };
    std::unique_ptr<unsigned char[], FreeBuffers> buffers_;

    // Block n's result lives in slot n % SlotCount until the caller joins it. A side that can
    // neither join nor take a block sleeps; the other wakes it only when it says so.
    Slot slots_[SlotCount];
    alignas(64) std::atomic<std::uint64_t> taken_ = 0;  // blocks handed to either thread
    alignas(64) std::atomic<std::uint64_t> joined_ = 0; // blocks the caller has joined
    std::atomic<std::uint64_t> end_ = UINT64_MAX;       // the first short block found so far
    std::atomic<bool> failed_ = false;                  // a read failed
    std::atomic<bool> callerSleeps_ = false;
    std::atomic<bool> helperSleeps_ = false;
    bool ended_ = false;

    // Last, so that it is stopped before anything it reads into goes.
    HelperThread helper_;
};
