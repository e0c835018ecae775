/*
 * Builds the file description, with each value after its label and a full-width colon. The
 * creation-date label written here is what ComposeReport looks for when it captions input as
 * coming from a file.
 */
#include "compute/FileInfoText.h"

#include "compute/CreationDatePattern.h"
#include "ground/Texts.h"
#include "seam/Cp936.h"

std::string FileInfoText(const std::string& path, std::int64_t size, const LocalDateTime& created) {
    std::string text = Cp936FromUtf8(path);
    text += '\r';
    text += FileSizeLabel;
    text += FullWidthColon;
    text += std::to_string(size);
    text += ByteUnit;
    text += '\r';
    text += CreationDateLabel;
    text += FullWidthColon;
    text += RenderDate(CreationDatePattern, created);
    return text;
}
