/*
 * Checks DigestOfFile and its helpers against DigestOfBytes and against digests computed once by
 * outside tools, using shared temporary-folder, random-byte and known-digest helpers. FileSource
 * is read in 1024-byte units with and without read-ahead. FileCrc is stepped block by block, so
 * each block's own CRC-32 register can be checked and then joined into the whole file's value.
 * Further tests cover a sparse file over 4 GiB, digests run from eight threads at once, and the
 * progress callback of DigestOfFileWithProgress, including empty and unopenable files.
 */
#include "compute/Crc32.h"
#include "compute/DigestEngine.h"
#include "compute/FileCrc.h"
#include "compute/FileSource.h"

#include "support/KnownDigests.h"
#include "support/RandomBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using namespace support;

class DigestOfFileTest : public ::testing::Test {
  protected:
    // The test framework constructs the fixture once per test, so each test has its own
    // TempFolder.
    TempFolder folder;
};

TEST_F(DigestOfFileTest, FileDigestEqualsByteDigestAtBlockBoundaries) {
    const std::size_t block = FileSource::BlockSize;
    const std::size_t ring = FileSource::BlockSize * FileSource::BlockCount;
    // Sizes on and around 1, 4 and 8 KiB, one block and one ring of blocks, plus two that wrap the
    // ring several times and end mid-block.
    const std::size_t sizes[] = {0,
                                 1,
                                 1023,
                                 1024,
                                 1025,
                                 4095,
                                 4096,
                                 4097,
                                 8192,
                                 8193,
                                 block - 1,
                                 block,
                                 block + 1,
                                 ring - 1,
                                 ring,
                                 ring + 1,
                                 3 * ring + 4096,
                                 5 * ring + 12345};
    for (std::size_t size : sizes) {
        const std::string bytes = RandomBytes(size, static_cast<unsigned>(size));
        const std::string path = folder.Write("content.bin", bytes);
        for (DigestKind kind : AllDigestKinds)
            EXPECT_EQ(DigestOfFile(kind, path), DigestOfBytes(kind, bytes))
                << "size " << size << ", kind " << static_cast<int>(kind);
    }
}

// Byte i is i % 251, so that no block repeats the one before it; digests by Python's hashlib.
TEST_F(DigestOfFileTest, Sha256OfFilesAroundTheReadBlocksIsHashlibs) {
    // If the block layout changes, the sizes below no longer hit its edges, and the table must be
    // recomputed with them.
    static_assert(FileSource::BlockSize == 524288 && FileSource::BlockCount == 4,
                  "the sizes below sit at the read path's block and ring boundaries");
    // With 524288-byte blocks and 4 per ring, 2097152 is one ring and 6295552 is 3 × 2097152 +
    // 4096; the other sizes sit one below, on and one above 1024, a block and a ring.
    const std::pair<std::size_t, const char*> cases[] = {
        {1023, "1C5E88A585B61754DF6137D66632A7348557A88358AFC401B0A0A4FC427104A9"},
        {1024, "2BCE1BA628720664BE4B9FDD77AAE0678E5F0F3F02FC6FF641EC879094F6A404"},
        {1025, "BC0B6B10B89B9487A12FDA2A8CC13194E7091C217AABF8B92846274026F4BCD0"},
        {524287, "82CFB9D85B72179BA581E23356FBCBFD81ECCCB84191FEC6B3CB3F133D3BA73A"},
        {524288, "61D1D9C5745BDAA4FAB39240651BC242A5186B15393FD475082FCF6E84F400AB"},
        {524289, "5584F83643017FCEA9B7D65D3D3F890B5219EB1ABFCB8896A2D4EF554D4612EC"},
        {2097151, "EFCE3EFCBBA94299B27237589F84EAC495E51E03A1D600024D465C9BBF253740"},
        {2097152, "1E075C8D478AD21844E33E830A695EF03A4D2488B69EE275BD8947618BB1BE1E"},
        {2097153, "72BCF8FA6C73C0A650F5C83F47E54290BA2FE60AC6CB0D8FE5B0A41DD57A0844"},
        {6295552, "D5C8685F96D43A4F44E81A913986379DE61FA3ACBE789214A19FD4EBAE68D487"},
    };
    for (const auto& [size, expected] : cases) {
        std::string bytes(size, '\0');
        // Built from the rule rather than with RandomBytes, so the same content can be rebuilt
        // outside this code.
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i % 251);
        // Writing under the same name replaces the previous case's file.
        EXPECT_EQ(DigestOfFile(DigestKind::Sha256, folder.Write("pattern.bin", bytes)), expected)
            << "size " << size;
    }
}

TEST_F(DigestOfFileTest, EmptyFileGivesTheDigestsOfNothing) {
    const std::string path = folder.Write("empty", "");
    EXPECT_EQ(DigestOfFile(DigestKind::Md5, path), Md5OfEmpty);
    EXPECT_EQ(DigestOfFile(DigestKind::Sha1, path), Sha1OfEmpty);
    EXPECT_EQ(DigestOfFile(DigestKind::Crc32, path), Crc32OfEmpty);
    EXPECT_EQ(DigestOfFile(DigestKind::Sha256, path), Sha256OfEmpty);
}

TEST_F(DigestOfFileTest, ReadsKeepTheirUnitsAndEndEmptyWithAndWithoutReadAhead) {
    const std::size_t size = FileSource::BlockSize * FileSource::BlockCount * 2 + 1500;
    const std::string bytes = RandomBytes(size, 3);
    const std::string path = folder.Write("units.bin", bytes);
    for (bool readAhead : {true, false}) {
        FileSource file(readAhead);
        ASSERT_TRUE(file.Open(path));
        std::string read;
        std::size_t shortReads = 0;
        for (auto unit = file.Read(1024); !unit.empty(); unit = file.Read(1024)) {
            read.append(reinterpret_cast<const char*>(unit.data()), unit.size());
            shortReads += unit.size() < 1024;
        }
        EXPECT_EQ(read, bytes) << "read-ahead " << readAhead;
        // Only the final unit is short: 2 × 4 × 524288 is a multiple of 1024, and the tail holds
        // 1500 - 1024 = 476 bytes.
        EXPECT_EQ(shortReads, 1u);
        EXPECT_TRUE(file.Read(1024).empty());
    }
}

TEST_F(DigestOfFileTest, CrcBlocksComeInFileOrderAndJoinToTheWholeWithAndWithoutHelper) {
    const std::size_t block = FileCrc::BlockSize;
    // Sizes: an empty file, one byte short of a block, exactly one block, and enough to cycle
    // through the slots twice more and end 777 bytes into a block.
    for (const std::size_t size :
         {std::size_t{0}, block - 1, block, (FileCrc::SlotCount * 2 + 1) * block + 777}) {
        const std::string bytes = RandomBytes(size, 5);
        const std::string path = folder.Write("blocks.bin", bytes);
        for (bool helper : {true, false}) {
            FileCrc file(helper);
            ASSERT_TRUE(file.Open(path));
            // The running register starts from Crc32Initial, while each block's register is
            // computed from zero over that block alone; Crc32Join combines the two using the
            // block's length.
            std::uint32_t reg = Crc32Initial;
            std::size_t at = 0;
            // Ends on the first block shorter than BlockSize. An empty file gives a size-0 block
            // at once, and a file of exactly one block is followed by a size-0 block.
            for (FileCrc::Block got = file.Next();; got = file.Next()) {
                // Each block's own register, over the bytes at its place in the file.
                const auto* start = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
                EXPECT_EQ(got.reg, Crc32Update(0, start, got.size)) << "block at " << at;
                reg = Crc32Join(reg, got.reg, got.size);
                at += got.size;
                if (got.size < block)
                    break;
            }
            EXPECT_EQ(at, size) << "helper " << helper;
            // The final XOR and rendering turn the joined register into the text DigestOfBytes
            // gives for the whole content.
            EXPECT_EQ(RenderCrc32(reg ^ Crc32FinalXor), DigestOfBytes(DigestKind::Crc32, bytes));
            // After the end, Next keeps returning empty blocks.
            EXPECT_EQ(file.Next().size, 0u);
            EXPECT_TRUE(file.Intact());
        }
    }
}

TEST_F(DigestOfFileTest, SparseFileOverFourGibibytesIsDigestedWhole) {
    const std::uint64_t size = (std::uint64_t{1} << 32) + 5000;
    // Created empty, then extended to size, leaving a hole that reads as zeros.
    const std::string path = folder.Write("sparse.bin", "");
    fs::resize_file(path, size);
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // One mark at the start, one spanning the 2^32 boundary, and one ending exactly at the
        // last byte.
        const std::pair<std::uint64_t, std::string> marks[] = {
            {0, "start of the file"},
            {(std::uint64_t{1} << 32) - 7, "across 4 GiB"},
            {size - 9, "last byte"}};
        for (const auto& [offset, text] : marks) {
            // The offset passes 32 bits; a failed write stops the test before the digest.
            file.seekp(std::streamoff(offset));
            ASSERT_TRUE(file.write(text.data(), std::streamsize(text.size())));
        }
    }
    // Confirms the writes stayed inside the file and did not extend it.
    ASSERT_EQ(fs::file_size(path), size);
    // Computed once over the same content by an independent CRC-32 (Python's zlib.crc32).
    EXPECT_EQ(DigestOfFile(DigestKind::Crc32, path), "C96C6C1F");
}

TEST_F(DigestOfFileTest, ConcurrentDigestsShareNothing) {
    const std::string first = RandomBytes(300000, 21);
    const std::string second = RandomBytes(70001, 22);
    const std::string paths[] = {folder.Write("first.bin", first),
                                 folder.Write("second.bin", second)};
    const std::string* contents[] = {&first, &second};
    std::string expected[2][3];
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k)
            expected[f][k] = DigestOfBytes(AllDigestKinds[k], *contents[f]);

    // A counter rather than EXPECT inside the threads, checked once after all are joined.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // f and k rotate with t + round, so threads overlap on different file and kind pairs
            // while also digesting the other content in memory.
            for (int round = 0; round < 20; ++round) {
                const int f = (t + round) % 2;
                const int k = (t + round) % 3;
                if (DigestOfFile(AllDigestKinds[k], paths[f]) != expected[f][k])
                    ++mismatches;
                if (DigestOfBytes(AllDigestKinds[k], *contents[1 - f]) != expected[1 - f][k])
                    ++mismatches;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

TEST_F(DigestOfFileTest, ProgressGivesTheBytesReadAtEachQuarterMebibyte) {
    // 262144 is a quarter of 1048576.
    constexpr std::uint64_t Quarter = 262144;
    // Four whole quarters plus 100 bytes: one report at each of the four boundaries, and none for
    // the 100-byte tail.
    const std::string bytes = RandomBytes(4 * Quarter + 100, 23);
    const std::string nothing;
    const struct {
        std::string path;
        // nullptr marks a path that cannot be opened, whose digest must be the failure text.
        const std::string* content; // none: cannot be opened
        std::vector<std::uint64_t> reports;
    } cases[] = {
        {folder.Write("quarters.bin", bytes),
         &bytes,
         {Quarter, 2 * Quarter, 3 * Quarter, 4 * Quarter}},
        {folder.Write("empty.bin", ""), &nothing, {}},
        {folder / "missing.bin", nullptr, {}},
    };
    // Every case runs for every kind; the empty and the missing file must give no report at all.
    for (const auto& c : cases)
        for (DigestKind kind : AllDigestKinds) {
            std::vector<std::uint64_t> reports;
            const std::string digest = DigestOfFileWithProgress(
                kind, c.path, [&](std::uint64_t bytesRead) { reports.push_back(bytesRead); });
            EXPECT_EQ(reports, c.reports) << c.path << " kind " << static_cast<int>(kind);
            // An unopenable path is compared with UnopenedText, the others with the byte digest of
            // their content.
            EXPECT_EQ(digest, c.content ? DigestOfBytes(kind, *c.content) : UnopenedText(kind));
        }
}

} // namespace
