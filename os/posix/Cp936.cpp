#include "seam/Cp936.h"

#include "ground/Utf8Sequence.h"

#include <cerrno>
#include <iconv.h>
#include <memory>

namespace {

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvOwner = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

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
    // Where iconv stops in UTF-8: a whole character that CP936 lacks, or a malformed stretch.
    return Convert("CP936", "UTF-8", utf8, Utf8SequenceLength);
}

std::string Utf8FromCp936(std::string_view cp936) {
    return Convert("UTF-8", "CP936", cp936, Cp936SkipLength);
}
