/*
 * Builds a report's text from the input text and the hash text. It writes a source caption, the
 * input, a line end, then a digest caption and the hash. The source caption depends on whether the
 * input holds the creation-date label, and the digest caption on how long the hash text is.
 */
#include "compute/ComposeReport.h"

#include "ground/Texts.h"

#include <array>

namespace {

constexpr std::string_view LineEnd = "\r\n";

struct DigestCaption {
    std::size_t textLength;
    std::string_view caption;
};

// The caption follows the length of the shown text alone, not the kind selected now.
const std::array<DigestCaption, 4> DigestCaptions = {{
    {8, Crc32Caption},
    {32, Md5Caption},
    {40, Sha1Caption},
    {64, Sha256Caption},
}};

std::string_view SourceCaptionOf(std::string_view inputText) {
    return inputText.find(CreationDateLabel) != std::string_view::npos ? FileSourceCaption
                                                                       : StringSourceCaption;
}

// A length in no entry gives an empty caption, so an empty hash text gets none. A 40-character
// text gets Sha1Caption whatever kind produced it.
std::string_view DigestCaptionOf(std::string_view hashText) {
    for (const DigestCaption& entry : DigestCaptions)
        if (entry.textLength == hashText.size())
            return entry.caption;
    return {};
}

} // namespace

std::string ComposeReport(std::string_view inputText, std::string_view hashText) {
    const std::string_view sourceCaption = SourceCaptionOf(inputText);
    const std::string_view digestCaption = DigestCaptionOf(hashText);

    std::string report;
    report.reserve(sourceCaption.size() + inputText.size() + LineEnd.size() + digestCaption.size() +
                   hashText.size());
    report.append(sourceCaption);
    report.append(inputText);
    report.append(LineEnd);
    report.append(digestCaption);
    report.append(hashText);
    return report;
}
