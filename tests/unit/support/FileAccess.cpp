/*
 * Reads and writes whole files as raw bytes, lists a folder's names, and converts between UTF-8
 * byte strings and std::filesystem paths. Listing goes through Utf8FromPath, so its names come
 * back in the same encoding PathFromUtf8 takes.
 */
#include "support/FileAccess.h"

#include <fstream>
#include <iterator>

namespace support {

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Reads to the end of the stream, so an empty file gives an empty string rather than nothing.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    // Binary mode writes the bytes unchanged, with no "\n" to "\r\n" translation on Windows.
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::set<std::string> Listing(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(Utf8FromPath(entry.path().filename()));
    return names;
}

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    // Copying into std::u8string makes the path constructor read the bytes as UTF-8 rather than in
    // the native narrow encoding.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

} // namespace support
