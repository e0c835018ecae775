/*
 * Writes a file in the folder through CreateAged and returns its path with the creation date
 * CreateAged reported.
 */
#include "support/AgedFile.h"

#include "support/FileAccess.h"

namespace support {

AgedFile WriteAged(const TempFolder& folder, std::string_view name, std::string_view content) {
    const std::string path = folder / name;
    const std::string created = CreateAged(path, [&] { WriteBytes(PathFromUtf8(path), content); });
    return {path, created};
}

} // namespace support
