#pragma once
// MD5, SHA1, CRC32 and SHA256 of byte strings and files, rendered as uppercase hex. Safe from any
// thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum class DigestKind { Md5, Sha1, Crc32, Sha256 };

// The first selected of MD5, SHA1, CRC32, SHA256, in that order; none when nothing is selected.
std::optional<DigestKind> SelectDigestKind(bool md5Selected, bool sha1Selected, bool crc32Selected,
                                           bool sha256Selected);

std::string DigestOfBytes(DigestKind kind, const void* bytes, std::size_t length);
inline std::string DigestOfBytes(DigestKind kind, std::string_view bytes) {
    return DigestOfBytes(kind, bytes.data(), bytes.size());
}

// A file that cannot be opened, whose read fails part-way, or that changes or another program asks
// to write while it is read, gives "" for MD5, SHA1 and SHA256 and "00000000" for CRC32.
std::string DigestOfFile(DigestKind kind, const std::string& path);

// Called on the digesting thread with the bytes read so far, once each ReadProgressStep bytes.
using ReadProgress = std::function<void(std::uint64_t bytesRead)>;
inline constexpr std::uint64_t ReadProgressStep = std::uint64_t{256} << 10;
// Asked on the digesting thread at each progress step: true ends the reading there, and the digest
// is then the failure result of its kind.
using StopReading = std::function<bool()>;
std::string DigestOfFileWithProgress(DigestKind kind, const std::string& path,
                                     const ReadProgress& progress, const StopReading& stop = {});

std::string RenderDigestBytes(const unsigned char* bytes, std::size_t count);
std::string RenderCrc32(std::uint32_t value);
