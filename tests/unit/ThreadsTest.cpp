// Workers started one after another as fast as drops could come: each one's body runs, also while
// the thread before it is still ending.

#include "ground/Threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(ThreadsTest, EveryBodyRunsWhenThreadsFollowEachOtherClosely) {
    std::mutex lock;
    std::condition_variable ran;
    long count = 0;
    for (long started = 0; started < 20000; ++started) {
        ASSERT_TRUE(StartWorkerThread([&] {
            {
                std::lock_guard guard(lock);
                ++count;
            }
            ran.notify_all();
        }));
        std::unique_lock guard(lock);
        ASSERT_TRUE(
            ran.wait_for(guard, std::chrono::seconds(10), [&] { return count == started + 1; }))
            << "body " << started << " never ran";
    }
    // No body may touch this test's locals once it has ended.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (WorkerThreadsRunning() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(WorkerThreadsRunning(), 0u);
}

} // namespace
