#pragma once
// CRC-32 (ISO 3309, reflected polynomial 0xEDB88320) over the register before its final XOR.

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t Crc32Initial = 0xFFFFFFFFu;
inline constexpr std::uint32_t Crc32FinalXor = 0xFFFFFFFFu;

// Advances the register over the bytes, with the fastest code this processor runs.
std::uint32_t Crc32Update(std::uint32_t reg, const unsigned char* bytes, std::size_t length);

// The register after `reg` is advanced over a block of `length` bytes whose own register, started
// from 0, is `blockReg`: blocks digested apart (or on other threads) join in file order.
std::uint32_t Crc32Join(std::uint32_t reg, std::uint32_t blockReg, std::uint64_t length);

// The two ways beneath Crc32Update, open to tests so that both are checked on any machine.
std::uint32_t Crc32UpdateSliced(std::uint32_t reg, const unsigned char* bytes, std::size_t length);
bool Crc32FoldingAvailable();
// Only when Crc32FoldingAvailable().
std::uint32_t Crc32UpdateFolded(std::uint32_t reg, const unsigned char* bytes, std::size_t length);
