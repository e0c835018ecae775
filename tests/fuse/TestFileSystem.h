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
// The symbolic links' own times: not their targets'.
inline constexpr std::time_t LinkTime = 1612494245; // 2021-02-05 03:04:05 UTC

// Small files whose names differ only by what Windows strips from a name's end; the digests are
// Python's hashlib (zlib.crc32 for CRC32) over the bytes.
struct SmallFile {
    const char* name;
    const char* content;
    const char* md5;
    const char* sha1;
    const char* crc32;
    const char* sha256;
};
inline constexpr SmallFile SmallFiles[] = {
    {"data", "abc", "900150983CD24FB0D6963F7D28E17F72", "A9993E364706816ABA3E25717850C26C9CD0D89D",
     "352441C2", "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
    {"data.", "a dot ends this name", "892B2B583966F8D7AD38A81CC31F5BBB",
     "B77975FA07B13D606C6C657AE0079C6A7B194238", "C5791A20",
     "139B102D50B69ECDA397DAE9EC909767239D18BB0C6D140CA5244B897ABE360F"},
    {"data ", "a space ends this name", "D1216319F2DE9A26644BD0F8487623C0",
     "0A73B7654A087D6A5E70972A95281314FC19BAB8", "ED5B6C63",
     "5B90F65C65428A34A92BAA97A561CCB59AF199BCA4F9C1C6E8055957389D1879"},
};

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
