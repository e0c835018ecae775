#include "support/Spelling.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace support {

// The system's own tables as they are, without the rules the code under test adds for what code
// page 936 lacks.
std::string Cp936(std::u8string_view text) {
    const std::string utf8 = Utf8(text);
    if (utf8.empty())
        return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), size)));
    std::string out(wide.size() * 2, '\0');
    BOOL lacking = FALSE;
    out.resize(static_cast<std::size_t>(
        WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                            out.data(), static_cast<int>(out.size()), nullptr, &lacking)));
    if (lacking || out.empty())
        ADD_FAILURE() << "not in code page 936: " << utf8;
    return out;
}

} // namespace support
