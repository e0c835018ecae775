/*
 * Converts text between UTF-8 and CP936 with iconv and never stops on bad input: each
 * unrepresentable, malformed or cut-off character becomes one "?", and conversion goes on after
 * it. An iconv that cannot be opened yields an empty string.
 */
#include "frame/Cp936.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvOwner = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// Bytes of the UTF-8 sequence that starts with lead, at least 1.
std::size_t Utf8SequenceLength(unsigned char lead) {
    // Only the lead byte is looked at. Bytes 0xF8-0xFF, continuation bytes and 0xC0-0xC1 count as
    // one byte, so each such stray byte becomes its own "?".
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

// Bytes of the CP936 character that starts with lead, at least 1.
std::size_t Cp936SequenceLength(unsigned char lead) { return lead >= 0x81 && lead <= 0xFE ? 2 : 1; }

template <class SkipLength>
std::string Convert(const char* to, const char* from, std::string_view in, SkipLength skipLength) {
    std::string out;
    IconvOwner cd(iconv_open(to, from));
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
        // Released so that the deleter never passes the failed handle to iconv_close.
        cd.release();
        return out;
    }
    out.reserve(in.size() * 3 / 2 + 4);
    char buffer[4096];
    auto* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        const std::size_t rc = iconv(cd.get(), &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst);
        // E2BIG only means the buffer filled; its output is already appended, so the loop converts
        // on.
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: an unrepresentable, malformed or cut-off character.
        std::size_t skip = std::min(skipLength(static_cast<unsigned char>(*src)), srcLeft);
        // A cut-off tail is skipped whole: UTF-8 "a\xE4\xB8" skips min(3, 2) bytes and gives "a?".
        src += skip;
        srcLeft -= skip;
        out.push_back('?');
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace

std::string Cp936FromUtf8(std::string_view utf8) {
    return Convert("CP936", "UTF-8", utf8, Utf8SequenceLength);
}

std::string Utf8FromCp936(std::string_view cp936) {
    return Convert("UTF-8", "CP936", cp936, Cp936SequenceLength);
}
