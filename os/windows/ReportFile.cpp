#include "seam/ReportFile.h"

#include "os/windows/FileHandle.h"
#include "os/windows/WideText.h"

#include <windows.h>

#include <algorithm>

namespace {

// Replace or create first; failing that (a hidden or system file refuses CREATE_ALWAYS with normal
// attributes), empty the existing file.
HANDLE OpenReportFile(const std::wstring& name) {
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        handle = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             TRUNCATE_EXISTING, 0, nullptr);
    return handle;
}

bool WriteAll(HANDLE handle, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
            return false;
        bytes.remove_prefix(written);
    }
    return true;
}

} // namespace

bool WriteReportFile(const std::string& path, std::string_view bytes) {
    // Devices and pipes are never written: the name is refused before anything is opened.
    const std::wstring name = FilePathForOpening(path);
    if (name.empty())
        return false;
    // Windows refuses to open a read-only file for writing even to an administrator; asking first
    // keeps that where the file system is reached through another system's permissions.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    const FileHandle file(OpenReportFile(name));
    if (!file.IsOpen() || !IsFileOnDisk(file.Get()))
        return false;
    return WriteAll(file.Get(), bytes);
}
