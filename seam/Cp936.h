#pragma once
// Conversion between UTF-8 and code page 936, as an 8-bit text interface does it: whatever the
// target cannot represent becomes "?".

#include <string>
#include <string_view>

std::string Cp936FromUtf8(std::string_view utf8);
std::string Utf8FromCp936(std::string_view cp936);
