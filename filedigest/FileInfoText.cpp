/*
 * Builds a three-line file description separated by bare CR: the path converted to CP936, the size
 * in bytes, and the labelled creation date.
 */
#include "filedigest/FileInfoText.h"

#include "filedigest/CreationDatePattern.h"
#include "frame/Cp936.h"
#include "frame/Texts.h"

std::string FileInfoText(const std::string& path, std::int64_t size, const LocalDateTime& created) {
    std::string text = Cp936FromUtf8(path);
    text += "\r文件大小：";
    text += std::to_string(size);
    text += "字节\r";
    text += CreationDateLabel;
    text += "：";
    text += RenderDate(CreationDatePattern, created);
    return text;
}
