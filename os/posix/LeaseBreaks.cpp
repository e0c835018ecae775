#include "os/posix/LeaseBreaks.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>

namespace {

// Descriptors that may hold a lease, each plus one: 0 is a free slot. Far more slots than digests
// ever run at once.
constexpr int SlotCount = 256;
std::atomic<int> watched[SlotCount];

struct sigaction before {};

// A descriptor whose lease is being broken reports the type it is to become. One signal may stand
// for several breaks (a pending SIGIO is not queued twice), so every watched lease is looked at.
// A descriptor closed and reused meanwhile holds no lease of a digest still being broken, and
// letting go of a lease that is not there changes nothing.
void LetBrokenLeasesGo(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (std::atomic<int>& slot : watched) {
        const int fd = slot.load() - 1;
        if (fd >= 0 && fcntl(fd, F_GETLEASE) == F_UNLCK)
            fcntl(fd, F_SETLEASE, F_UNLCK);
    }
    errno = savedErrno;
    // A handler installed before ours still hears of its own signals. SIG_DFL and SIG_IGN are no
    // functions, whatever the flags beside them say.
    if (before.sa_handler == SIG_DFL || before.sa_handler == SIG_IGN)
        return;
    if ((before.sa_flags & SA_SIGINFO) != 0)
        before.sa_sigaction(signal, info, context);
    else
        before.sa_handler(signal);
}

void InstallHandler() {
    struct sigaction action {};
    action.sa_sigaction = LetBrokenLeasesGo;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGIO, &action, &before);
}

} // namespace

bool LeaseBreakWatch::Add(int fd) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    Remove();
    for (int slot = 0; slot < SlotCount; ++slot) {
        int free = 0;
        if (fd >= 0 && watched[slot].compare_exchange_strong(free, fd + 1)) {
            slot_ = slot;
            return true;
        }
    }
    return false;
}

void LeaseBreakWatch::Remove() {
    if (slot_ >= 0)
        watched[slot_] = 0;
    slot_ = -1;
}
