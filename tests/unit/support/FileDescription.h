#pragma once
// A file's description as a file worker writes it into InputArea, put together from the named
// texts.

#include <string>
#include <string_view>

namespace support {

// FileSizeLabel, the colon, the size, ByteUnit.
std::string SizeLine(std::string_view size);

// The path, SizeLine and the creation date line, each break as given ("\r" as written, "\r\n" as
// read back).
std::string FileDescription(std::string_view path, std::string_view size, std::string_view date,
                            std::string_view lineBreak = "\r");

// What the date line shows when no creation time can be read.
std::string ZeroDateText();

} // namespace support
