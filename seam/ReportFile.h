#pragma once

#include <string>
#include <string_view>

// Replaces the content of the file at path (native bytes) with bytes, creating the file when there
// is none; a symbolic link's file is replaced, the link stays. True once the bytes are on the disk.
// False when the file may not be written or a write or flush failed part way: the earlier file is
// then as it was, except where it had to be written in place (several hard links, a folder the
// user may not write). A FIFO or a device is written in the background, so its reader cannot hold
// up the caller; true once that has started.
bool WriteReportFile(const std::string& path, std::string_view bytes);
