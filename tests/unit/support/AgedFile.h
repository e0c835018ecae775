#pragma once
// Files whose creation date a test knows from outside the code under test: read from the system's
// own clock and file times, rendered by the system's own date functions in the local time zone.
// The modification time is moved far into the past, so a date taken from it stands out.

#include "support/TempFolder.h"

#include <functional>
#include <string>
#include <string_view>

namespace support {

// The modification time every aged file gets: 3 February 2001 04:05:06 UTC.
inline constexpr long long AgedModificationTime = 981173106;

// Runs make, which creates path, and ages the new entry. Gives the date that its creation-date line
// must show, in code page 936 ("2009年05月18日 14:03:07").
std::string CreateAged(const std::string& path, const std::function<void()>& make);

struct AgedFile {
    std::string path;
    std::string created; // as CreateAged gives it
};

// A file of the folder with this content, made by CreateAged.
AgedFile WriteAged(const TempFolder& folder, std::string_view name, std::string_view content);

} // namespace support
