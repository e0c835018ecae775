#pragma once
// Whole files as tests make and read them, and the names in a folder.

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace support {

// Nothing when the file cannot be opened.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// Names of the entries directly inside folder, in UTF-8 (the native bytes on POSIX).
std::set<std::string> Listing(const std::filesystem::path& folder);

// The program's paths are UTF-8 bytes (native bytes on POSIX); std::filesystem would read a plain
// std::string in the ANSI code page on Windows.
std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

} // namespace support
