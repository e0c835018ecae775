#pragma once
// The shape of UTF-8, for conversions that must treat malformed text the same on every system.

#include <cstddef>

// Bytes at s (left of them in all) that make one unit of conversion: a whole well-formed
// character, or else the longest start of one, at least one byte. A stray byte (a file name in
// another encoding) thus never swallows the characters after it.
inline std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t left) {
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
