#pragma once

#include <cstdint>

// Notices writes to a file that is read without a lease, where nothing holds a writer back: an
// inotify watch on the very file opened, set before its first status is taken and looked at after
// the last read. A write's event comes once its bytes are in place, so a write under way when the
// status is first taken is seen although the times it set were already there. One inotify
// instance serves every digest of the program, closed again when none watches.
class WriteWatch {
  public:
    WriteWatch() = default;
    ~WriteWatch() { Remove(); }
    WriteWatch(const WriteWatch&) = delete;
    WriteWatch& operator=(const WriteWatch&) = delete;

    // Watches the file open on the descriptor. False when no watch can be had (the system's
    // limits, no /proc): the file's status alone guards the read then.
    bool Add(int fd);
    // Whether the file was written, or a writer closed it, since Add; also when events were lost.
    // Any thread.
    bool SawWrites();
    void Remove();

  private:
    int watch_ = -1;
    std::uint64_t seen_ = 0;
};
