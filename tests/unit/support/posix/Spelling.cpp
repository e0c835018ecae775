#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace support {

// The C library's conversion as it is, without the rules the code under test adds for what code
// page 936 lacks.
std::string Cp936(std::u8string_view text) {
    std::string in = Utf8(text);
    std::string out(in.size() * 2, '\0');
    const iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no UTF-8 to CP936 conversion here";
        return {};
    }
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = out.data();
    std::size_t dstLeft = out.size();
    const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        ADD_FAILURE() << "not in code page 936: " << Utf8(text);
    out.resize(out.size() - dstLeft);
    return out;
}

} // namespace support
