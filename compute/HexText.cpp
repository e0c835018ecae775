/*
 * Renders digest bytes and CRC-32 values as uppercase hex, high nibble first, so byte 0x3F becomes
 * "3F".
 */
#include "compute/DigestEngine.h"

namespace {
constexpr char HexDigits[] = "0123456789ABCDEF";
}

std::string RenderDigestBytes(const unsigned char* bytes, std::size_t count) {
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += HexDigits[bytes[i] >> 4];
        text += HexDigits[bytes[i] & 0x0F];
    }
    return text;
}

std::string RenderCrc32(std::uint32_t value) {
    std::string text(8, '0');
    // Fills from the last digit back, so 0x1A2 gives "000001A2".
    for (int digit = 7; digit >= 0; --digit, value >>= 4)
        text[digit] = HexDigits[value & 0x0F];
    return text;
}
