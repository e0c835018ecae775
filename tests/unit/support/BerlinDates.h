#pragma once
// Instants in summer, in winter and on either side of the clocks going forward, with the local
// time Python's zoneinfo gives for them in Europe/Berlin: each with the offset of its own date.

#include "ground/LocalDateTime.h"

#include <cstdint>

namespace support {

struct ZonedDate {
    std::int64_t instant; // seconds since the epoch
    LocalDateTime berlin;
};

inline constexpr ZonedDate BerlinDates[] = {
    {1720000000, {2024, 7, 3, 11, 46, 40}}, // summer time, UTC+2
    {1705000000, {2024, 1, 11, 20, 6, 40}}, // standard time, UTC+1
    {1711846799, {2024, 3, 31, 1, 59, 59}}, // the last second before the clocks go forward
    {1711846800, {2024, 3, 31, 3, 0, 0}},   // the first one after
};

} // namespace support
