/*
 * Computes the CRC-32 register over bytes, and joins the registers of blocks digested apart. The
 * sliced path takes sixteen bytes per step through sixteen tables built at compile time. On x86
 * builds a carry-less-multiply path folds long runs and passes the tail to the sliced path.
 * Crc32Update picks a path from a cached processor check. Crc32Join shifts a register across a
 * block's length using a table of repeated squares of x.
 */
#include "compute/Crc32.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Defined only on x86 builds; elsewhere the #else branch reports folding unavailable and routes
// Crc32UpdateFolded to the sliced code.
#define VELORIN_CRC32_FOLDING 1
#endif

namespace {

constexpr std::uint32_t Polynomial = 0xEDB88320u;
// Bytes per step of the sliced loop, and also the number of tables: one for each byte position in
// a step.
constexpr int SliceCount = 16;

using Crc32Tables = std::array<std::array<std::uint32_t, 256>, SliceCount>;

// Table 0 is the usual byte table; table k advances a byte followed by k zero bytes, so one step
// takes 16 bytes with one lookup each.
constexpr Crc32Tables MakeTables() {
    Crc32Tables tables{};
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
        std::uint32_t reg = byte;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1) ? (reg >> 1) ^ Polynomial : reg >> 1;
        tables[0][byte] = reg;
    }
    for (int k = 1; k < SliceCount; ++k)
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            const std::uint32_t previous = tables[k - 1][byte];
            // Advances table k-1's register over one more zero byte: shift out the low byte and
            // fold it back through table 0.
            tables[k][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    return tables;
}

constexpr Crc32Tables Tables = MakeTables();

std::uint32_t LoadLittle32(const unsigned char* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    // The reflected CRC takes the first byte in the register's low bits, so words are read
    // little-endian whatever the host order.
    if constexpr (std::endian::native == std::endian::big)
        value = __builtin_bswap32(value);
    return value;
}

// The word's low byte comes first in the data and has the most bytes after it, so it uses
// firstTable; each later byte uses the table one lower.
std::uint32_t Lookup4(int firstTable, std::uint32_t word) {
    return Tables[firstTable][word & 0xFF] ^ Tables[firstTable - 1][(word >> 8) & 0xFF] ^
           Tables[firstTable - 2][(word >> 16) & 0xFF] ^ Tables[firstTable - 3][word >> 24];
}

} // namespace

std::uint32_t Crc32UpdateSliced(std::uint32_t reg, const unsigned char* bytes, std::size_t length) {
    while (length >= SliceCount) {
        const std::uint32_t a = LoadLittle32(bytes) ^ reg;
        const std::uint32_t b = LoadLittle32(bytes + 4);
        const std::uint32_t c = LoadLittle32(bytes + 8);
        const std::uint32_t d = LoadLittle32(bytes + 12);
        // Byte i of the 16 uses table 15 - i. Lookup4(15, a) covers bytes 0 to 3 with tables 15 to
        // 12, and Lookup4(3, d) covers bytes 12 to 15 with tables 3 to 0.
        reg = Lookup4(15, a) ^ Lookup4(11, b) ^ Lookup4(7, c) ^ Lookup4(3, d);
        bytes += SliceCount;
        length -= SliceCount;
    }
    while (length-- > 0)
        reg = (reg >> 8) ^ Tables[0][(reg ^ *bytes++) & 0xFF];
    return reg;
}

#ifdef VELORIN_CRC32_FOLDING

namespace {

__m128i Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("pclmul"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

// Carry-less multiplication folds 64 bytes per step in four lanes, then reduces to 32 bits with
// Barrett's method. The constants are powers of x modulo the bit-reflected polynomial.
// Needs length >= 64 and a multiple of 16.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t
FoldBlocks(std::uint32_t reg, const unsigned char* bytes, std::size_t length) {
    alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = _mm_xor_si128(Load(bytes), _mm_cvtsi32_si128(static_cast<int>(reg)));
    __m128i x2 = Load(bytes + 16);
    __m128i x3 = Load(bytes + 32);
    __m128i x4 = Load(bytes + 48);
    bytes += 64;
    length -= 64;

    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    while (length >= 64) {
        x1 = Fold(x1, k, Load(bytes));
        x2 = Fold(x2, k, Load(bytes + 16));
        x3 = Fold(x3, k, Load(bytes + 32));
        x4 = Fold(x4, k, Load(bytes + 48));
        bytes += 64;
        length -= 64;
    }

    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Fold(x1, k, x2);
    x1 = Fold(x1, k, x3);
    x1 = Fold(x1, k, x4);
    while (length >= 16) {
        x1 = Fold(x1, k, Load(bytes));
        bytes += 16;
        length -= 16;
    }

    // 128 bits to 64.
    const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x2b = _mm_clmulepi64_si128(x1, k, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2b);
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2b = _mm_srli_si128(x1, 4);
    x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k, 0x00);
    x1 = _mm_xor_si128(x1, x2b);

    // 64 bits to 32.
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k, 0x10);
    x2b = _mm_clmulepi64_si128(_mm_and_si128(x2b, mask32), k, 0x00);
    x1 = _mm_xor_si128(x1, x2b);
    return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

} // namespace

bool Crc32FoldingAvailable() {
    // A function-local static, so the processor is queried once, on the first call. C++ makes that
    // initialization thread-safe.
    static const bool available =
        __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return available;
}

std::uint32_t Crc32UpdateFolded(std::uint32_t reg, const unsigned char* bytes, std::size_t length) {
    if (length >= 64) {
        // Rounded down to a multiple of 16, as FoldBlocks needs. For 100 bytes, 96 are folded: one
        // 64-byte load, then two 16-byte folds. The last 4 bytes go through the sliced loop.
        const std::size_t folded = length & ~std::size_t{15};
        reg = FoldBlocks(reg, bytes, folded);
        bytes += folded;
        length -= folded;
    }
    return Crc32UpdateSliced(reg, bytes, length);
}

#else

bool Crc32FoldingAvailable() {
    return false;
}

std::uint32_t Crc32UpdateFolded(std::uint32_t reg, const unsigned char* bytes, std::size_t length) {
    return Crc32UpdateSliced(reg, bytes, length);
}

#endif

namespace {

// Polynomials modulo the CRC's, in its reflected order: x^0 is the top bit.
constexpr std::uint32_t PolynomialOne = 0x80000000u;

constexpr std::uint32_t MultiplyModulo(std::uint32_t a, std::uint32_t b) {
    std::uint32_t product = 0;
    // Walks a's bits from x^0 upward while b is multiplied by x each step, reduced as in one CRC
    // bit. So b holds b times x^i whenever bit i of a is tested.
    for (std::uint32_t bit = PolynomialOne; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ Polynomial : b >> 1;
    }
    return product;
}

// Entry k is x^(2^k) modulo the polynomial, for every bit of a 64-bit byte count times 8.
using Powers2 = std::array<std::uint32_t, 67>;

// Entry 0 is x, since PolynomialOne >> 1 is x^1, and each entry squares the one before. The last
// index, 66, serves bit 63 of a byte count, offset by 3 for the eight bits per byte.
constexpr Powers2 MakePowers() {
    Powers2 powers{};
    powers[0] = PolynomialOne >> 1;
    for (std::size_t k = 1; k < powers.size(); ++k)
        powers[k] = MultiplyModulo(powers[k - 1], powers[k - 1]);
    return powers;
}

constexpr Powers2 Powers = MakePowers();

} // namespace

// A register advanced over n zero bytes is the register times x^(8n); the bytes' own part adds to
// that, as the CRC is linear.
std::uint32_t Crc32Join(std::uint32_t reg, std::uint32_t blockReg, std::uint64_t length) {
    // Starts at 1 and multiplies in Powers[j + 3], which is x^(8*2^j), for each set bit j of the
    // count. For length 5 it takes Powers[3] and Powers[5]: x^8 times x^32 gives x^40. Length 0
    // leaves shift at 1, giving reg ^ blockReg.
    std::uint32_t shift = PolynomialOne;
    for (std::size_t k = 3; length != 0; length >>= 1, ++k)
        if (length & 1)
            shift = MultiplyModulo(Powers[k], shift);
    return MultiplyModulo(shift, reg) ^ blockReg;
}

std::uint32_t Crc32Update(std::uint32_t reg, const unsigned char* bytes, std::size_t length) {
    return Crc32FoldingAvailable() ? Crc32UpdateFolded(reg, bytes, length)
                                   : Crc32UpdateSliced(reg, bytes, length);
}
