#include "ground/Threads.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {

std::atomic<std::size_t> Running{0};

} // namespace

bool StartDetachedThread(std::function<void()> body) {
    ++Running;
    try {
        std::thread([body = std::move(body)] {
            body();
            --Running;
        }).detach();
        return true;
    } catch (const std::system_error&) {
        --Running;
        return false;
    }
}

std::size_t DetachedThreadsRunning() {
    return Running;
}
