#include "support/posix/HoldingProcess.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace support {

HoldingProcess::HoldingProcess(const std::string& file, int flags, unsigned patience) {
    int ready[2];
    int finish[2];
    if (pipe(ready) != 0)
        return;
    if (pipe(finish) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    const char* name = file.c_str();
    pid_ = fork();
    if (pid_ == 0) {
        // Only system calls in the child of a threaded process.
        close(ready[0]);
        close(finish[1]);
        // SIGALRM's default action ends a child still waiting.
        alarm(patience);
        const int fd = open(name, flags);
        alarm(0);
        const char opened = fd >= 0 ? '1' : '0';
        (void)!write(ready[1], &opened, 1);
        char ignored;
        (void)!read(finish[0], &ignored, 1);
        // Straight to the kernel: a sanitizer's exit hook would take the parent's threads, which
        // this copy does not have, for threads never joined.
        syscall(SYS_exit_group, 0);
    }
    close(ready[1]);
    close(finish[0]);
    finish_ = finish[1];
    char opened = '0';
    // Waiting in poll() rather than read(): a lease-break signal that comes meanwhile must reach
    // its handler at once, and ThreadSanitizer holds a signal back until the thread leaves a call
    // it does not count as blocking, such as read().
    pollfd answer{ready[0], POLLIN, 0};
    while (pid_ > 0 && poll(&answer, 1, -1) < 0 && errno == EINTR) {
    }
    if (pid_ > 0 && read(ready[0], &opened, 1) == 1)
        holding_ = opened == '1';
    close(ready[0]);
}

HoldingProcess::~HoldingProcess() {
    if (finish_ >= 0)
        close(finish_);
    if (pid_ > 0)
        waitpid(pid_, nullptr, 0);
}

} // namespace support
