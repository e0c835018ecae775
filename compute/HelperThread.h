#pragma once
// The helper thread of a file reader, and the one place where the reader and its helper sleep until
// the other wakes them. Sleeping goes through a condition variable rather than std::atomic::wait:
// the Windows build's library (GCC 12, no address wait there) can lose a notification.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

class HelperThread {
  public:
    HelperThread() = default;
    ~HelperThread() { Stop(); }
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Runs the work on a thread of its own; when none can be started, Running() stays false and
    // the caller does the work itself.
    template <typename Work> void Start(Work work) {
        try {
            thread_ = std::thread(std::move(work));
        } catch (const std::system_error&) {
        }
    }
    bool Running() const { return thread_.joinable(); }

    // True once Stop() has been called: the helper leaves its work at the next look.
    bool Stopping() const { return stopping_; }

    // Wakes a sleeping helper, tells it to stop, and waits until it has.
    void Stop() {
        if (thread_.joinable()) {
            stopping_ = true;
            Wake();
            thread_.join();
        }
    }

    // Sleeps until `ready` holds or Stop() was called. `announce` runs under the lock before the
    // first look, so that the other side, having changed what `ready` looks at, sees the sleeper
    // and wakes it; `withdraw` runs once awake.
    template <typename Announce, typename Ready, typename Withdraw>
    void Sleep(Announce announce, Ready ready, Withdraw withdraw) {
        std::unique_lock lock(sleep_);
        announce();
        woken_.wait(lock, [&] { return stopping_ || ready(); });
        withdraw();
    }

    // The lock orders the wake after a sleeper's last look; the sleeper needs it back when it
    // wakes, so it is let go before the notification.
    void Wake() {
        { const std::lock_guard lock(sleep_); }
        woken_.notify_all();
    }

  private:
    std::atomic<bool> stopping_ = false;
    std::mutex sleep_;
    std::condition_variable woken_;
    std::thread thread_;
};
