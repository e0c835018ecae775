/*
 * Arms a fanotify permission watch on one file, so that an open or read of it blocks in the kernel
 * until the gate answers. WaitForOpen takes one event and keeps its descriptor; Release allows
 * that access and closes the group.
 */
#include "support/posix/OpenGate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

namespace support {

OpenGate::OpenGate(const std::string& file, Holds holds) {
    // A content-class group may receive permission events; the descriptors its events carry are
    // opened read-only.
    group_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    const auto events = holds == Holds::Opens ? FAN_OPEN_PERM : FAN_ACCESS_PERM;
    // When the mark fails the group is closed, so Available reports false.
    if (group_ >= 0 && fanotify_mark(group_, FAN_MARK_ADD, events, AT_FDCWD, file.c_str()) != 0) {
        close(group_);
        group_ = -1;
    }
}

bool OpenGate::WaitForOpen(int timeoutMs) {
    // A later call after one access is held returns true without reading again; with no group it
    // returns false.
    if (group_ < 0 || held_ >= 0)
        return held_ >= 0;
    pollfd ready{group_, POLLIN, 0};
    // A time-out or a poll error both give false.
    if (poll(&ready, 1, timeoutMs) != 1)
        return false;
    fanotify_event_metadata event{};
    if (read(group_, &event, sizeof event) < static_cast<ssize_t>(sizeof event))
        return false;
    held_ = event.fd;
    return held_ >= 0;
}

void OpenGate::Release() {
    if (held_ >= 0) {
        // FAN_ALLOW lets the blocked access go on.
        fanotify_response answer{held_, FAN_ALLOW};
        (void)!write(group_, &answer, sizeof answer);
        close(held_);
        held_ = -1;
    }
    if (group_ >= 0) {
        // Closing the group ends the watch, so accesses after Release are not held.
        close(group_);
        group_ = -1;
    }
}

} // namespace support
