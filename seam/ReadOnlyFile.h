#pragma once
// A file opened for a digest: a regular file on disk, opened read-only and kept from writers while
// it is open; others may still read it. Each operating system has its own implementation.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

class ReadOnlyFile {
  public:
    ReadOnlyFile();
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when the path names no regular file, the file cannot be read, or another process holds
    // it open for writing.
    bool Open(const std::string& path);

    // What a read gives when the system could not read (a bad sector, a device or a network
    // gone): unlike the end of the file, the content is not known.
    static constexpr std::size_t Failed = std::numeric_limits<std::size_t>::max();

    // Reads up to size bytes at the current position; 0 at the end of the file and from the
    // moment another program asks to write the file, Failed when the read failed.
    std::size_t Read(unsigned char* into, std::size_t size);

    // The same from the given offset, for two threads at once, each naming itself as reader 0 or
    // 1 (a system may take one handle's reads in turn, so each reader may have its own). Not to
    // be mixed with Read.
    static constexpr int Readers = 2;
    std::size_t ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset, int reader);

    // Asked after the last read of every reader: false when the file may have changed while it was
    // read (another program asked to write it or wrote it, or its size or times are no longer
    // those it had when opened), so that what was read may not be the file's content. Any thread.
    bool Intact();

  private:
    struct State;
    std::unique_ptr<State> state_;
};
