#pragma once

#include <string>
#include <string_view>

// Replaces the content of the file at path (native bytes) with bytes, creating the file when there
// is none. False when it could be neither created nor emptied, or a write failed part way. A FIFO
// or a device is written in the background, so its reader cannot hold up the caller; true once
// that has started.
bool WriteReportFile(const std::string& path, std::string_view bytes);
