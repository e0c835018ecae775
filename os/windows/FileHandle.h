#pragma once

#include <windows.h>

// Owns one file handle and closes it on every way out.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() { Reset(INVALID_HANDLE_VALUE); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Closes the handle held so far and takes this one.
    void Reset(HANDLE handle) {
        if (IsOpen())
            CloseHandle(handle_);
        handle_ = handle;
    }

    HANDLE Get() const { return handle_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A file of a file system, not a directory, device, console or pipe.
inline bool IsFileOnDisk(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK)
        return false;
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(handle, &information) &&
           !(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}
