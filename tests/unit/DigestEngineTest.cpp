/*
 * Checks the digest code. DigestOfBytes is tested against published vectors for MD5, SHA-1, CRC-32
 * and SHA-256, and must give fixed-length upper-case hex. The tests also cover zero padding in
 * RenderDigestBytes and RenderCrc32, and the order in which SelectDigestKind picks a kind. Each
 * CRC-32 update routine is compared with an independent bitwise routine, and Crc32Join must
 * combine two separately computed CRCs into the CRC of their concatenation.
 */
#include "compute/DigestEngine.h"
#include "compute/Crc32.h"

#include "support/KnownDigests.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace support;

struct BytesCase {
    DigestKind kind;
    std::string bytes;
    std::string text;
};

TEST(DigestOfBytesTest, KnownVectors) {
    const BytesCase cases[] = {
        {DigestKind::Md5, "abc", Md5OfAbc},
        {DigestKind::Sha1, "abc", Sha1OfAbc},
        {DigestKind::Crc32, "abc", Crc32OfAbc},
        {DigestKind::Crc32, "c", "06B9DF6F"},
        {DigestKind::Crc32, "ob", "000065E3"},
        {DigestKind::Md5, ChineseCp936, Md5OfChineseCp936},
        {DigestKind::Crc32, ChineseCp936, "6682F000"},
        {DigestKind::Md5, "", Md5OfEmpty},
        {DigestKind::Sha1, "", Sha1OfEmpty},
        {DigestKind::Crc32, "", Crc32OfEmpty},
        {DigestKind::Md5, "message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {DigestKind::Sha1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {DigestKind::Crc32, "123456789", "CBF43926"},
        // FIPS 180-4's examples and NIST's long message.
        {DigestKind::Sha256, "abc", Sha256OfAbc},
        {DigestKind::Sha256, "", Sha256OfEmpty},
        {DigestKind::Sha256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1"},
        {DigestKind::Sha256, std::string(1000000, 'a'),
         "CDC76E5C9914FB9281A1C7E284D73E67F1809A48A497200E046D39CCC7112CD0"},
        {DigestKind::Sha256, ChineseCp936, Sha256OfChineseCp936},
        {DigestKind::Crc32, std::string("\0\0\0\0", 4), "2144DF1C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DigestOfBytes(c.kind, c.bytes), c.text)
            << "kind " << static_cast<int>(c.kind) << ", bytes \"" << c.bytes.substr(0, 80) << "\"";
}

TEST(DigestOfBytesTest, EveryByteValueCountsAndTextIsUppercaseHexOfFixedLength) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::pair<DigestKind, std::size_t> lengths[] = {{DigestKind::Md5, 32},
                                                          {DigestKind::Sha1, 40},
                                                          {DigestKind::Crc32, 8},
                                                          {DigestKind::Sha256, 64}};
    for (const auto& [kind, length] : lengths) {
        const std::string text = DigestOfBytes(kind, all);
        EXPECT_EQ(text.size(), length);
        EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), std::string::npos) << text;
        // Dropping the last byte, 0xFF, must change each digest, so the final byte value counts.
        EXPECT_NE(text, DigestOfBytes(kind, all.substr(0, 255)));
    }
}

TEST(RenderTest, PadsEachByteAndTheCrcWithZeros) {
    const unsigned char bytes[] = {0x00, 0x01, 0x0A, 0xAB, 0xF0, 0xFF};
    EXPECT_EQ(RenderDigestBytes(bytes, sizeof bytes), "00010AABF0FF");
    // A length of 0 gives an empty text.
    EXPECT_EQ(RenderDigestBytes(bytes, 0), "");

    const std::pair<std::uint32_t, const char*> crcs[] = {
        {0, "00000000"}, {0x65E3, "000065E3"}, {0x0ABCDEF0, "0ABCDEF0"}, {0xFFFFFFFF, "FFFFFFFF"}};
    for (const auto& [value, text] : crcs)
        EXPECT_EQ(RenderCrc32(value), text);
}

// The first checked kind wins in the order MD5, SHA-1, CRC-32, SHA-256, and nullopt is returned
// when none is checked.
TEST(SelectDigestKindTest, FirstSelectedInOrderMd5Sha1Crc32Sha256) {
    struct Case {
        bool md5, sha1, crc32, sha256;
        std::optional<DigestKind> kind;
    };
    const Case cases[] = {
        {true, true, true, true, DigestKind::Md5},
        {true, false, false, false, DigestKind::Md5},
        {true, false, false, true, DigestKind::Md5},
        {false, true, true, true, DigestKind::Sha1},
        {false, true, false, false, DigestKind::Sha1},
        {false, true, false, true, DigestKind::Sha1},
        {false, false, true, true, DigestKind::Crc32},
        {false, false, true, false, DigestKind::Crc32},
        {false, false, false, true, DigestKind::Sha256},
        {false, false, false, false, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectDigestKind(c.md5, c.sha1, c.crc32, c.sha256), c.kind)
            << c.md5 << c.sha1 << c.crc32 << c.sha256;
}

// One bit at a time, straight from the polynomial: shares nothing with the table code.
std::uint32_t BitwiseCrc(std::uint32_t reg, const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        reg ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1)));
    }
    return reg;
}

using Crc32Way = std::uint32_t (*)(std::uint32_t, const unsigned char*, std::size_t);

void ExpectAgreesWithBitwise(Crc32Way way) {
    // A fixed seed makes a failing length and offset reproducible.
    std::mt19937 random(20240611);
    std::vector<unsigned char> data(70000);
    for (auto& b : data)
        b = static_cast<unsigned char>(random());

    // Every length around the step sizes, at every alignment of a 16-byte lane.
    for (std::size_t length = 0; length <= 300; ++length)
        for (std::size_t offset : {0, 1, 7, 15}) {
            const std::uint32_t start = static_cast<std::uint32_t>(random());
            ASSERT_EQ(way(start, data.data() + offset, length),
                      BitwiseCrc(start, data.data() + offset, length))
                << "length " << length << ", offset " << offset;
        }
    // Long runs, and a run taken in pieces gives the same register as in one go.
    const std::uint32_t whole = BitwiseCrc(Crc32Initial, data.data(), data.size());
    EXPECT_EQ(way(Crc32Initial, data.data(), data.size()), whole);
    std::uint32_t pieces = Crc32Initial;
    // The piece sizes grow 1, 4, 13, 40, 121 and so on, starting at offsets 0, 1, 5, 18, 58;
    // std::min clips the last piece to what remains of the 70000 bytes.
    for (std::size_t at = 0, step = 1; at < data.size(); at += step, step = step * 3 + 1) {
        const std::size_t n = std::min(step, data.size() - at);
        pieces = way(pieces, data.data() + at, n);
    }
    EXPECT_EQ(pieces, whole);
}

TEST(Crc32Test, SlicedTablesAgreeWithBitwise) {
    ExpectAgreesWithBitwise(Crc32UpdateSliced);
}

TEST(Crc32Test, FoldingAgreesWithBitwise) {
    // Folding needs carry-less multiplication, so the test is skipped on processors without it.
    if (!Crc32FoldingAvailable())
        GTEST_SKIP() << "this processor has no carry-less multiplication";
    ExpectAgreesWithBitwise(Crc32UpdateFolded);
}

TEST(Crc32Test, DispatchAgreesWithBitwise) {
    ExpectAgreesWithBitwise(Crc32Update);
}

// Bytes i % 251, as Python writes them: bytes(i % 251 for i in range(n)).
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

TEST(Crc32Test, BlocksDigestedApartJoinToTheCrcOfTheWhole) {
    // Expected: zlib.crc32(first + second) in Python.
    const struct {
        std::string first, second;
        const char* crc;
    } cases[] = {
        {"1234", "56789", "CBF43926"},
        {"", "123456789", "CBF43926"},
        {"123456789", "", "CBF43926"},
        {"abc", std::string(std::size_t{1} << 20, '\0'), "B3CF750E"},
        {Pattern(1000), Pattern(524288 + 4097), "04A75951"},
        {"", Pattern(3), "0854897F"},
    };
    for (const auto& c : cases) {
        const auto bytes = [](const std::string& s) {
            return reinterpret_cast<const unsigned char*>(s.data());
        };
        // The first block starts from Crc32Initial and the second from 0; Crc32Join shifts the
        // first register over the second block's length and merges the two, and the final XOR is
        // applied once at the end. For example, "1234" and "56789" must give CBF43926, the same
        // CRC as "123456789" in KnownVectors.
        const std::uint32_t first = Crc32Update(Crc32Initial, bytes(c.first), c.first.size());
        const std::uint32_t second = Crc32Update(0, bytes(c.second), c.second.size());
        EXPECT_EQ(RenderCrc32(Crc32Join(first, second, c.second.size()) ^ Crc32FinalXor), c.crc)
            << c.first.size() << " + " << c.second.size() << " bytes";
    }
}

} // namespace
