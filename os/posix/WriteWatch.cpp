#include "os/posix/WriteWatch.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// A writer's close counts too: stores through its memory mapping send no event of their own, and
// with a lease any writer's open would end the digest as well.
constexpr std::uint32_t WriteEvents = IN_MODIFY | IN_CLOSE_WRITE;

// The kernel gives two watches of one file the same descriptor: each counts its digests and the
// events seen for it, and a digest compares the count with the one it started from.
struct Watched {
    int digests = 0;
    std::uint64_t events = 0;
    bool inKernel = true; // false once IN_IGNORED said the kernel removed it
};

std::mutex guard;
int instance = -1;
int watching = 0;
std::map<int, Watched> watches;

void CountForAll() {
    for (auto& [watch, watched] : watches)
        ++watched.events;
}

// Moves what the kernel queued into the counts. Called with guard held.
void Drain() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = read(instance, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Anything but an empty queue may have lost events.
            if (got == 0 || errno != EAGAIN)
                CountForAll();
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                CountForAll();
                continue;
            }
            const auto found = watches.find(event->wd);
            if (found == watches.end())
                continue; // a watch let go of, or set for a digest not yet counted
            ++found->second.events;
            if ((event->mask & IN_IGNORED) != 0)
                found->second.inKernel = false;
        }
    }
}

void CloseWhenIdle() {
    if (watching == 0 && instance >= 0) {
        close(instance);
        instance = -1;
        watches.clear();
    }
}

} // namespace

bool WriteWatch::Add(int fd) {
    Remove();
    const std::lock_guard lock(guard);
    if (instance < 0)
        instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (instance < 0)
        return false;
    // The descriptor's link leads to the file opened, whatever its path names by now.
    const std::string opened = "/proc/self/fd/" + std::to_string(fd);
    const int watch = inotify_add_watch(instance, opened.c_str(), WriteEvents);
    if (watch < 0) {
        CloseWhenIdle();
        return false;
    }
    // Events queued before this digest counted are of writes done before its first status.
    Drain();
    Watched& watched = watches[watch];
    ++watched.digests;
    watched.inKernel = true;
    ++watching;
    watch_ = watch;
    seen_ = watched.events;
    return true;
}

bool WriteWatch::SawWrites() {
    const std::lock_guard lock(guard);
    if (watch_ < 0)
        return false;
    Drain();
    return watches[watch_].events != seen_;
}

void WriteWatch::Remove() {
    if (watch_ < 0)
        return;
    const std::lock_guard lock(guard);
    const auto found = watches.find(watch_);
    if (--found->second.digests == 0) {
        if (found->second.inKernel)
            inotify_rm_watch(instance, watch_);
        watches.erase(found);
    }
    watch_ = -1;
    --watching;
    CloseWhenIdle();
}
