#include "ground/Threads.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Threads are joined once their body has returned, never detached: mingw's thread library reuses
// a detached thread's record while that thread is still ending, and a thread started meanwhile was
// seen to begin without its work (nothing ran, or it crashed) about once in 10,000 starts.
struct Started {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> returned;
};

struct StartedThreads {
    std::mutex lock;
    std::vector<Started> started;

    void JoinReturnedLocked() {
        std::erase_if(started, [](Started& one) {
            if (!*one.returned)
                return false;
            one.thread.join();
            return true;
        });
    }
};

void JoinReturnedAtExit();

// Never destroyed: threads may still run while the process ends.
StartedThreads& Threads() {
    static auto* const threads = [] {
        std::atexit(JoinReturnedAtExit);
        return new StartedThreads;
    }();
    return *threads;
}

// Those still running when the process ends are let go: no thread is started after them.
void JoinReturnedAtExit() {
    StartedThreads& threads = Threads();
    std::lock_guard guard(threads.lock);
    threads.JoinReturnedLocked();
    for (Started& one : threads.started)
        one.thread.detach();
    threads.started.clear();
}

} // namespace

bool StartWorkerThread(std::function<void()> body) {
    StartedThreads& threads = Threads();
    std::lock_guard guard(threads.lock);
    threads.JoinReturnedLocked();
    const auto returned = std::make_shared<std::atomic<bool>>(false);
    threads.started.reserve(threads.started.size() + 1);
    try {
        std::thread thread([body = std::move(body), returned] {
            body();
            *returned = true;
        });
        threads.started.push_back({std::move(thread), returned});
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

std::size_t WorkerThreadsRunning() {
    StartedThreads& threads = Threads();
    std::lock_guard guard(threads.lock);
    threads.JoinReturnedLocked();
    return threads.started.size();
}
