#pragma once
// Lookups of a file's directory entry; the file itself is never opened.

#include "ground/LocalDateTime.h"

#include <cstdint>
#include <string>

// Size in bytes of the regular file at path (links followed, trailing "/" ignored); -2 for a
// directory; -1 for nothing there and for anything that is neither (FIFO, device, socket).
std::int64_t QueryFileSize(const std::string& path);

// The file's birth time in local time; ZeroDate when the file system keeps none or the lookup
// fails.
LocalDateTime QueryCreationDate(const std::string& path);

// Seconds since the epoch in local time; ZeroDate when they cannot be converted.
LocalDateTime LocalDateTimeFromEpoch(std::int64_t seconds);
