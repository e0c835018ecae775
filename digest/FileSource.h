#pragma once
// Reading a file for a digest: a regular file opened read-only, kept from writers by a read lease,
// read from the kernel in large blocks and handed out in the digest's own units.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

// Owns one descriptor and closes it on every way out.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // Closes the descriptor held so far and takes this one.
    void Reset(int fd);

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

class FileSource {
  public:
    FileSource() = default;
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // False when the path names no regular file, cannot be read, or another process holds the
    // file open for writing.
    bool Open(const std::string& path);

    // One read of up to `unit` bytes at the current position. Short only at the end of the file
    // or where the kernel failed to read; after that every read is empty.
    std::span<const unsigned char> Read(std::size_t unit);

    // Kernel reads are this large; a unit may be at most this long.
    static constexpr std::size_t BlockSize = std::size_t{1} << 20;

  private:
    void Fill();

    FileDescriptor fd_;
    bool leased_ = false;
    std::unique_ptr<unsigned char[]> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
};
