#include "support/posix/AsOrdinaryUser.h"

#include <sys/fsuid.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace support {

namespace {

constexpr uid_t Nobody = 65534;

// capget and capset with pid 0 act on the calling thread alone.
__user_cap_header_struct ThisThread() {
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

} // namespace

AsOrdinaryUser::AsOrdinaryUser() {
    if (geteuid() != 0) {
        active_ = true;
        return;
    }
    // The user first: changing it needs the capabilities given up after.
    setfsgid(Nobody);
    setfsuid(Nobody);
    // setfsuid gives the previous value, so a second call tells whether the first took.
    const bool switched = setfsuid(Nobody) == static_cast<int>(Nobody);
    auto header = ThisThread();
    if (syscall(SYS_capget, &header, capabilities_) != 0)
        return;
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i) {
        none[i].permitted = capabilities_[i].permitted;
        none[i].inheritable = capabilities_[i].inheritable;
    }
    header = ThisThread();
    dropped_ = syscall(SYS_capset, &header, none) == 0;
    active_ = switched && dropped_;
}

AsOrdinaryUser::~AsOrdinaryUser() {
    if (dropped_) {
        auto header = ThisThread();
        syscall(SYS_capset, &header, capabilities_);
    }
    if (geteuid() == 0) {
        setfsuid(0);
        setfsgid(0);
    }
}

} // namespace support
