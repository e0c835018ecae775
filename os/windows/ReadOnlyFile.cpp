#include "seam/ReadOnlyFile.h"

#include "os/windows/FileHandle.h"
#include "os/windows/WideText.h"

#include <windows.h>

#include <algorithm>

namespace {

// What every writer leaves behind, also one on a file server's own disk, whom the share's sharing
// rules do not stop: a write sets the last-write and change times, and a coarse clock still shows
// a change of size.
struct FileStatus {
    LONGLONG size = 0;
    LONGLONG lastWrite = 0;
    LONGLONG changed = 0;

    bool operator==(const FileStatus&) const = default;
};

bool TakeStatus(HANDLE handle, FileStatus& status) {
    FILE_BASIC_INFO times{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times) ||
        !GetFileSizeEx(handle, &size))
        return false;
    status = {size.QuadPart, times.LastWriteTime.QuadPart, times.ChangeTime.QuadPart};
    return true;
}

} // namespace

struct ReadOnlyFile::State {
    FileHandle handle;
    FileStatus opened; // taken before the first read
    // ReadAt's second handle, onto the same file with the same sharing; none when the system
    // would not open one, and then both readers give their offsets with each read.
    FileHandle second;
    std::uint64_t positions[Readers] = {}; // where each handle's file pointer stands
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string& path) {
    const std::wstring name = FilePathAsNamed(path);
    if (name.empty())
        return false;
    // Sharing reads only: a file someone holds open for writing cannot be opened, and nobody can
    // open it for writing while we read, so what we read is the file's content.
    state_->handle.Reset(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!state_->handle.IsOpen() || !IsFileOnDisk(state_->handle.Get()) ||
        !TakeStatus(state_->handle.Get(), state_->opened))
        return false;
    state_->second.Reset(
        ReOpenFile(state_->handle.Get(), GENERIC_READ, FILE_SHARE_READ, FILE_FLAG_SEQUENTIAL_SCAN));
    return true;
}

namespace {

// A read given its offset fails with ERROR_HANDLE_EOF at or beyond the end: that is the end, not a
// failure.
std::size_t ReadThrough(HANDLE handle, unsigned char* into, std::size_t size, OVERLAPPED* at) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    DWORD got = 0;
    if (ReadFile(handle, into, wanted, &got, at))
        return got;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : ReadOnlyFile::Failed;
}

} // namespace

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    return ReadThrough(state_->handle.Get(), into, size, nullptr);
}

// Each reader reads through a handle of its own and moves its file pointer only when a read does
// not follow its last: reads of one handle may be taken in turn, and a read given its offset costs
// a round trip to the server under Wine.
std::size_t ReadOnlyFile::ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset,
                                 int reader) {
    if (!state_->second.IsOpen()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        return ReadThrough(state_->handle.Get(), into, size, &at);
    }
    const HANDLE handle = reader == 0 ? state_->handle.Get() : state_->second.Get();
    std::uint64_t& position = state_->positions[reader];
    if (position != offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(offset);
        if (!SetFilePointerEx(handle, to, nullptr, FILE_BEGIN))
            return Failed;
        position = offset;
    }
    const std::size_t got = ReadThrough(handle, into, size, nullptr);
    if (got == Failed) {
        // Where the file pointer stands after a failed read is not known.
        position = UINT64_MAX;
        return Failed;
    }
    position += got;
    return got;
}

// The share mode keeps this machine's writers out while the file is open; the status shows those
// that write a shared file on the server's side.
bool ReadOnlyFile::Intact() {
    FileStatus now;
    return TakeStatus(state_->handle.Get(), now) && now == state_->opened;
}
