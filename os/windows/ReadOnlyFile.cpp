#include "seam/ReadOnlyFile.h"

#include "os/windows/FileHandle.h"
#include "os/windows/WideText.h"

#include <windows.h>

#include <algorithm>

struct ReadOnlyFile::State {
    FileHandle handle;
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string& path) {
    const std::wstring name = FilePathForOpening(path);
    if (name.empty())
        return false;
    // Sharing reads only: a file someone holds open for writing cannot be opened, and nobody can
    // open it for writing while we read, so what we read is the file's content.
    state_->handle.Reset(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!state_->handle.IsOpen())
        return false;
    return IsFileOnDisk(state_->handle.Get());
}

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    DWORD got = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(state_->handle.Get(), into, wanted, &got, nullptr))
        return 0;
    return got;
}

// The share mode keeps writers out for as long as the file is open.
bool ReadOnlyFile::Intact() const {
    return true;
}
