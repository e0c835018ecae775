/*
 * Makes a uniquely named folder under the system temporary folder, trying new random names, and on
 * destruction gives back owner rights and removes it with all it holds. Paths are kept as UTF-8
 * strings and joined with '/', which both POSIX and Windows accept.
 */
#include "support/TempFolder.h"

#include "support/FileAccess.h"

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace support {

TempFolder::TempFolder() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    // Up to 100 random names; the loop stops at the first error or the first folder made.
    for (int attempt = 0; attempt < 100 && !error && path_.empty(); ++attempt) {
        const fs::path candidate = base / ("velorin-test-" + std::to_string(random()));
        // False for a name already there: the folder made is nobody else's.
        if (fs::create_directory(candidate, error)) {
            // owner_all replaces every permission bit, leaving read, write and search for the
            // owner alone.
            fs::permissions(candidate, fs::perms::owner_all, error);
            path_ = Utf8FromPath(candidate);
        }
    }
    // Reached when all 100 names were taken or a filesystem call failed; error carries that last
    // cause.
    if (path_.empty())
        throw fs::filesystem_error("no temporary folder", base, error);
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    // Tests take rights away from folders they make; without them nothing inside could go.
    std::error_code ignored;
    // The root comes first, so that the walk can list it.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The error overloads skip what cannot be read instead of throwing. symlink_status leaves
    // folders reached through links unchanged.
    for (fs::recursive_directory_iterator entry(path_, ignored), end; entry != end;
         entry.increment(ignored))
        if (entry->symlink_status(ignored).type() == fs::file_type::directory)
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempFolder::operator/(std::string_view name) const {
    // The name is not checked: "a/b" gives a nested path, and an empty name gives the folder
    // followed by a slash.
    return path_ + "/" + std::string(name);
}

std::string TempFolder::Write(std::string_view name, std::string_view content) const {
    const std::string file = *this / name;
    WriteBytes(file, content);
    return file;
}

} // namespace support
