/*
 * Turns byte strings and files into hex digests, using OpenSSL EVP for MD5, SHA1 and SHA256 and
 * the local CRC-32 code for CRC32. Files are read through FileSource in 1024-byte units, or
 * through FileCrc in blocks whose registers are joined in file order. Either way a ProgressCount
 * reports progress and asks whether to stop. A failure, a stop or a file that is not intact gives
 * the kind's failure result.
 */
#include "compute/DigestEngine.h"

#include "compute/Crc32.h"
#include "compute/FileCrc.h"
#include "compute/FileSource.h"

#include <memory>
#include <openssl/evp.h>

namespace {

// One library update per 1024 bytes read.
constexpr std::size_t UpdateUnit = 1024;

// Also returned when a CRC read fails, is stopped or is not intact. An empty file gives the same
// text, since its register ends at 0.
const std::string CrcOfUnopenedFile = "00000000";

// Counts what the loop has read and calls out once a step, for each step a large count covers too:
// per unit it costs one add and one compare, so the digest's speed does not notice it. Add is false
// once the reading is to stop.
class ProgressCount {
  public:
    ProgressCount(const ReadProgress& progress, const StopReading& stop)
        : progress_(progress), stop_(stop) {}
    bool Add(std::size_t count) {
        read_ += count;
        if (read_ >= next_) [[unlikely]]
            return Report();
        return true;
    }

  private:
    bool Report() {
        // Reports every step crossed since the last call, giving the true count for the last one.
        // With a step of 262144 and read_ jumping from 0 to 1048576, it reports 262144, 524288,
        // 786432, then 1048576. Stop is asked once per call, not per step.
        for (; next_ <= read_; next_ += ReadProgressStep)
            if (progress_)
                progress_(next_ + ReadProgressStep > read_ ? read_ : next_);
        return !stop_ || !stop_();
    }
    const ReadProgress& progress_;
    const StopReading& stop_;
    std::uint64_t read_ = 0;
    std::uint64_t next_ = ReadProgressStep;
};

// Fetched once and kept for the life of the process: workers may still be digesting when it ends.
const EVP_MD* Algorithm(DigestKind kind) {
    // EVP_MD_fetch returns null when no provider offers the name; callers then return an empty
    // string.
    static const EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
    static const EVP_MD* const sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    static const EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    switch (kind) {
    case DigestKind::Md5:
        return md5;
    case DigestKind::Sha1:
        return sha1;
    case DigestKind::Sha256:
        return sha256;
    case DigestKind::Crc32:
        break;
    }
    return nullptr;
}

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFree>;

std::string LibraryDigestOfFile(DigestKind kind, const std::string& path,
                                const ReadProgress& progress, const StopReading& stop) {
    const EVP_MD* algorithm = Algorithm(kind);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    {
        FileSource file;
        if (algorithm == nullptr || !file.Open(path))
            return {};
        const DigestContext context(EVP_MD_CTX_new());
        if (!context || !EVP_DigestInit_ex2(context.get(), algorithm, nullptr))
            return {};
        ProgressCount count(progress, stop);
        for (;;) {
            const auto read = file.Read(UpdateUnit);
            // The final empty read is fed as well, with length 0. The loop ends only on an empty
            // read, after the count has taken every byte.
            EVP_DigestUpdate(context.get(), read.data(), read.size());
            if (!count.Add(read.size()))
                return {};
            if (read.empty())
                break;
        }
        // Asked only after the final empty read, so it is the last look at the file after every
        // byte that entered the digest.
        if (!file.Intact() || !EVP_DigestFinal_ex(context.get(), digest, &digestLength))
            return {};
    }
    return RenderDigestBytes(digest, digestLength);
}

std::string CrcOfFile(const std::string& path, const ReadProgress& progress,
                      const StopReading& stop) {
    std::uint32_t reg = Crc32Initial;
    {
        FileCrc file;
        if (!file.Open(path))
            return CrcOfUnopenedFile;
        ProgressCount count(progress, stop);
        for (;;) {
            const FileCrc::Block block = file.Next();
            // block.reg was started from 0, so joining it onto a register begun at Crc32Initial
            // gives the register over the file so far.
            reg = Crc32Join(reg, block.reg, block.size);
            if (!count.Add(block.size))
                return CrcOfUnopenedFile;
            // A file whose size is an exact multiple of BlockSize ends on an empty block, and a
            // join with length 0 leaves reg as it was.
            if (block.size < FileCrc::BlockSize)
                break;
        }
        if (!file.Intact())
            return CrcOfUnopenedFile;
    }
    return RenderCrc32(reg ^ Crc32FinalXor);
}

} // namespace

std::optional<DigestKind> SelectDigestKind(bool md5Selected, bool sha1Selected, bool crc32Selected,
                                           bool sha256Selected) {
    if (md5Selected)
        return DigestKind::Md5;
    if (sha1Selected)
        return DigestKind::Sha1;
    if (crc32Selected)
        return DigestKind::Crc32;
    if (sha256Selected)
        return DigestKind::Sha256;
    return std::nullopt;
}

std::string DigestOfBytes(DigestKind kind, const void* bytes, std::size_t length) {
    if (kind == DigestKind::Crc32) {
        const auto reg =
            Crc32Update(Crc32Initial, static_cast<const unsigned char*>(bytes), length);
        return RenderCrc32(reg ^ Crc32FinalXor);
    }
    const EVP_MD* algorithm = Algorithm(kind);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (algorithm == nullptr ||
        !EVP_Digest(bytes, length, digest, &digestLength, algorithm, nullptr))
        return {};
    return RenderDigestBytes(digest, digestLength);
}

std::string DigestOfFile(DigestKind kind, const std::string& path) {
    return DigestOfFileWithProgress(kind, path, {});
}

std::string DigestOfFileWithProgress(DigestKind kind, const std::string& path,
                                     const ReadProgress& progress, const StopReading& stop) {
    return kind == DigestKind::Crc32 ? CrcOfFile(path, progress, stop)
                                     : LibraryDigestOfFile(kind, path, progress, stop);
}
