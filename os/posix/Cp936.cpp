#include "seam/Cp936.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvOwner = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// Bytes to pass over where iconv stopped in UTF-8: a whole character that CP936 lacks, or else the
// longest start of a well-formed sequence, at least one byte. A stray byte (a file name in another
// encoding) thus never swallows the characters after it.
std::size_t Utf8SkipLength(const unsigned char* s, std::size_t left) {
    const unsigned char lead = s[0];
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF; // second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    }
    std::size_t i = 1;
    for (; i < length && i < left; ++i) {
        const bool fits = i == 1 ? s[i] >= low && s[i] <= high : s[i] >= 0x80 && s[i] <= 0xBF;
        if (!fits)
            break;
    }
    return i;
}

// Bytes to pass over where iconv stopped in CP936: a lead byte with a trail byte is one unmapped
// character; any other byte stands alone.
std::size_t Cp936SkipLength(const unsigned char* s, std::size_t left) {
    const bool lead = s[0] >= 0x81 && s[0] <= 0xFE;
    const bool trail = left > 1 && s[1] >= 0x40 && s[1] <= 0xFE && s[1] != 0x7F;
    return lead && trail ? 2 : 1;
}

template <class SkipLength>
std::string Convert(const char* to, const char* from, std::string_view in, SkipLength skipLength) {
    std::string out;
    IconvOwner cd(iconv_open(to, from));
    if (cd.get() == reinterpret_cast<iconv_t>(-1)) {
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
        if (rc != static_cast<std::size_t>(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: an unrepresentable, malformed or cut-off character.
        const std::size_t skip = skipLength(reinterpret_cast<const unsigned char*>(src), srcLeft);
        src += skip;
        srcLeft -= skip;
        out.push_back('?');
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

} // namespace

std::string Cp936FromUtf8(std::string_view utf8) {
    return Convert("CP936", "UTF-8", utf8, Utf8SkipLength);
}

std::string Utf8FromCp936(std::string_view cp936) {
    return Convert("UTF-8", "CP936", cp936, Cp936SkipLength);
}
