#include "support/posix/AsOrdinaryUser.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace support {

namespace {

constexpr uid_t Nobody = 65534;

} // namespace

AsOrdinaryUser::AsOrdinaryUser() {
    if (geteuid() != 0) {
        active_ = true;
        return;
    }
    setfsgid(Nobody);
    setfsuid(Nobody);
    // setfsuid gives the previous value, so a second call tells whether the first took.
    active_ = setfsuid(Nobody) == static_cast<int>(Nobody);
}

AsOrdinaryUser::~AsOrdinaryUser() {
    if (geteuid() == 0) {
        setfsuid(0);
        setfsgid(0);
    }
}

} // namespace support
