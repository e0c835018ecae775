#pragma once

// Lets a read lease go the moment a writer asks for its file: the kernel's lease-break signal
// (SIGIO) runs a handler of ours, which gives up every watched lease that is being broken. So a
// writer waits for no reader, not even one asleep until the digest has room for its next block;
// the reader finds the lease gone at its next look. A handler rather than SIG_IGN, which every
// program we start would inherit. Async-signal-safe where it has to be.
class LeaseBreakWatch {
  public:
    LeaseBreakWatch() = default;
    ~LeaseBreakWatch() { Remove(); }
    LeaseBreakWatch(const LeaseBreakWatch&) = delete;
    LeaseBreakWatch& operator=(const LeaseBreakWatch&) = delete;

    // Watches the descriptor before a lease is taken on it. False when no more can be watched:
    // the descriptor is then read without a lease.
    bool Add(int fd);
    // Before the descriptor is closed.
    void Remove();

  private:
    int slot_ = -1;
};
