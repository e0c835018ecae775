#pragma once
// What the tests' file system serves (see TestFileSystem.cpp), for the tests that read it.

#include <cstddef>
#include <ctime>
#include <string>

namespace testfs {

inline constexpr std::size_t Size = (std::size_t{3} << 20) + 123;
inline constexpr std::size_t FailAt = (std::size_t{1} << 20) + 12345;
inline constexpr std::time_t BaseTime = 1577934245; // 2020-01-02 03:04:05 UTC
inline constexpr long BaseTimeNs = 123456789;

// Folders where files may be made, written, renamed and removed, held in memory: in the first a
// write that reaches past FullCapacity bytes of a file fails with ENOSPC, as a full disk does; in
// the second every flush to the disk (fsync, FlushFileBuffers) fails with EIO, as a pulled stick's.
inline constexpr const char* FullFolder = "full";
inline constexpr std::size_t FullCapacity = 16384;
inline constexpr const char* PulledFolder = "pulled";

// Python: bytes((i * 7 + i // 4096) % 251 for i in range(size))
inline unsigned char ByteAt(std::size_t i) {
    return static_cast<unsigned char>((i * 7 + i / 4096) % 251);
}

// Python's hashlib (zlib.crc32 for CRC32) over those bytes.
inline const std::string ContentMd5 = "9FF31943688C315FE7574DEEDBA8D375";
inline const std::string ContentSha1 = "722F31ECAE499A03A83CAF457A523DD22B046CFE";
inline const std::string ContentCrc32 = "7884B4DA";
inline const std::string ContentSha256 =
    "823C0823D6AC3798D4FCEE857231A0B64DECD5ED36610093BC0E8A6EEFAA2411";

inline std::string Content() {
    std::string bytes(Size, '\0');
    for (std::size_t i = 0; i < Size; ++i)
        bytes[i] = static_cast<char>(ByteAt(i));
    return bytes;
}

} // namespace testfs
