#pragma once

#include "ground/LocalDateTime.h"

#include <cstdint>
#include <string>

// The three lines that describe a file in the input area, code page 936, separated by "\r": the
// path (native bytes shown as code page 936), the size in bytes, the creation date.
std::string FileInfoText(const std::string& path, std::int64_t size, const LocalDateTime& created);
