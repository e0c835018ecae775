#pragma once
// Content for files and buffers that no pattern in the code under test could mistake for another.

#include <random>
#include <string>

namespace support {

inline std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(random());
    return bytes;
}

} // namespace support
