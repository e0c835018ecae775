/*
 * Sets TZ for the object's life and calls tzset on both changes, so the C library's local-time
 * functions see each one.
 */
#include "support/posix/TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace support {

TimeZone::TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ"))
        old_ = old;
    setenv("TZ", zone, 1);
    tzset();
}

TimeZone::~TimeZone() {
    // A TZ that was unset before is unset again, not set empty.
    if (old_)
        setenv("TZ", old_->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace support
