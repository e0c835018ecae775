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
// Names of the entries directly inside folder.
std::set<std::string> Listing(const std::filesystem::path& folder);

} // namespace support
