#pragma once
// Texts spelled in UTF-8 in a test, turned into the bytes the code under test deals in. Chinese
// reaches a test only through these, so no test depends on the charset its literals compile to.

#include <string>
#include <string_view>

namespace support {

// Native bytes: what the system's file names are made of.
inline std::string Utf8(std::u8string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

// Code page 936 bytes, converted by the system rather than by the code under test. Every character
// must be one code page 936 has.
std::string Cp936(std::u8string_view text);

} // namespace support
