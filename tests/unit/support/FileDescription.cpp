/*
 * Builds the InputArea text expected for a file out of the named label texts: the path, the size
 * line and the creation-date line, joined by the given break.
 */
#include "support/FileDescription.h"

#include "support/Spelling.h"

#include "ground/Texts.h"

namespace support {

std::string SizeLine(std::string_view size) {
    return std::string(FileSizeLabel) + std::string(FullWidthColon) + std::string(size) +
           std::string(ByteUnit);
}

std::string FileDescription(std::string_view path, std::string_view size, std::string_view date,
                            std::string_view lineBreak) {
    // No break follows the date line; with "\r" the result is path, "\r", SizeLine, "\r", then
    // CreationDateLabel, the colon and the date.
    return std::string(path) + std::string(lineBreak) + SizeLine(size) + std::string(lineBreak) +
           std::string(CreationDateLabel) + std::string(FullWidthColon) + std::string(date);
}

std::string ZeroDateText() {
    // Converted by the system through Cp936, so the expectation does not come from the code under
    // test.
    return Cp936(u8"1970年01月01日 00:00:00");
}

} // namespace support
