// One timed digest in a fresh process, so that every run starts as the program does:
//   bench_read_path file|memory md5|sha1|crc32|sha256 PATH
// "file" digests PATH with DigestOfFile; "memory" reads PATH whole first and digests the bytes with
// DigestOfBytes, the limit of what reading can reach. Prints "MB/s DIGEST".

#include "compute/DigestEngine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool KindNamed(const char* name, DigestKind& kind) {
    const std::pair<const char*, DigestKind> kinds[] = {{"md5", DigestKind::Md5},
                                                        {"sha1", DigestKind::Sha1},
                                                        {"crc32", DigestKind::Crc32},
                                                        {"sha256", DigestKind::Sha256}};
    for (const auto& [known, value] : kinds)
        if (std::strcmp(name, known) == 0) {
            kind = value;
            return true;
        }
    return false;
}

bool ReadWhole(const char* path, std::vector<char>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    bytes.resize(static_cast<std::size_t>(file.tellg()));
    file.seekg(0);
    return static_cast<bool>(file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

} // namespace

int main(int argc, char** argv) {
    DigestKind kind{};
    const bool inMemory = argc == 4 && std::strcmp(argv[1], "memory") == 0;
    if (argc != 4 || (!inMemory && std::strcmp(argv[1], "file") != 0) ||
        !KindNamed(argv[2], kind)) {
        std::fprintf(stderr, "usage: %s file|memory md5|sha1|crc32 PATH\n", argv[0]);
        return 2;
    }
    std::vector<char> bytes;
    if (inMemory && !ReadWhole(argv[3], bytes)) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    const auto size =
        static_cast<std::size_t>(std::ifstream(argv[3], std::ios::binary | std::ios::ate).tellg());
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::string digest =
        inMemory ? DigestOfBytes(kind, bytes.data(), bytes.size()) : DigestOfFile(kind, argv[3]);
    const std::chrono::duration<double> seconds = Clock::now() - start;
    if (digest.empty() || (kind == DigestKind::Crc32 && digest == "00000000" && size > 0)) {
        std::fprintf(stderr, "no digest of %s\n", argv[3]);
        return 1;
    }
    std::printf("%.0f %s\n", double(size) / seconds.count() / 1e6, digest.c_str());
    return 0;
}
