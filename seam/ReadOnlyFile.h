#pragma once
// A file opened for a digest: a regular file on disk, opened read-only and kept from writers while
// it is open; others may still read it. Each operating system has its own implementation.

#include <cstddef>
#include <cstdint>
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

    // Reads up to size bytes at the current position; 0 at the end of the file, when the read
    // failed, and from the moment another program asks to write the file.
    std::size_t Read(unsigned char* into, std::size_t size);

    // The same from the given offset, for two threads at once, each naming itself as reader 0 or
    // 1 (a system may take one handle's reads in turn, so each reader may have its own). Not to
    // be mixed with Read.
    static constexpr int Readers = 2;
    std::size_t ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset, int reader);

    // False once another program asked to write the file while it was read: the file is let go at
    // once, and what was read may not be the content the file ends up with. Any thread.
    bool Intact() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
