#include "seam/ReportFile.h"

#include "os/windows/FileHandle.h"
#include "os/windows/WideText.h"

#include <windows.h>

#include <algorithm>
#include <random>

namespace {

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

// What the replaced file's attributes say of it that a new file should say too; the rest belongs
// to the file system (compressed, encrypted, sparse, reparse point).
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A new file beside the target under a name of its own, created exclusively; deleted again unless
// it has been put in the target's place.
class AsideFile {
  public:
    AsideFile(const std::wstring& target, DWORD attributes) {
        const std::size_t slash = target.rfind(L'\\');
        std::wstring base = target.substr(slash + 1);
        base.resize(std::min<std::size_t>(base.size(), 200)); // room for the rest within 255
        std::random_device random;
        for (int tries = 0; tries < 100 && !file_.IsOpen(); ++tries) {
            name_ = target.substr(0, slash + 1) + base + L"." +
                    std::to_wstring(random() % 1000000000) + L".tmp";
            file_.Reset(CreateFileW(name_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file_.IsOpen() && GetLastError() != ERROR_FILE_EXISTS &&
                GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        if (!file_.IsOpen())
            name_.clear();
    }
    ~AsideFile() {
        file_.Reset(INVALID_HANDLE_VALUE);
        if (!name_.empty())
            DeleteFileW(name_.c_str());
    }
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    HANDLE Get() const { return file_.Get(); }
    bool IsOpen() const { return file_.IsOpen(); }
    // Written through to the disk and closed: neither ReplaceFileW nor MoveFileExW takes a file
    // that is still open without sharing.
    bool FlushAndClose() {
        const bool flushed = FlushFileBuffers(file_.Get());
        file_.Reset(INVALID_HANDLE_VALUE);
        return flushed;
    }
    // ReplaceFileW keeps the replaced file's attributes, security and streams; a new name is
    // moved in and the move is on the disk before this returns.
    bool PutInPlaceOf(const std::wstring& target, bool existing) {
        const bool moved =
            existing ? ReplaceFileW(target.c_str(), name_.c_str(), nullptr, 0, nullptr, nullptr)
                     : MoveFileExW(name_.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
        if (moved)
            name_.clear();
        return moved;
    }

  private:
    FileHandle file_;
    std::wstring name_;
};

enum class Replaced { Yes, Failed, WriteInPlace };

// Writes the report beside the target, flushed, and puts it in the target's place, so that a save
// that fails part-way leaves the earlier file as it was. A folder that refuses new files to this
// user, though the file itself may be written, takes the report in place.
Replaced ReplaceWithReport(const std::wstring& target, bool existing, DWORD attributes,
                           std::string_view bytes) {
    AsideFile aside(target, existing ? attributes & KeptAttributes : 0);
    if (!aside.IsOpen())
        return existing && GetLastError() == ERROR_ACCESS_DENIED ? Replaced::WriteInPlace
                                                                 : Replaced::Failed;
    if (!IsFileOnDisk(aside.Get()) || !WriteAll(aside.Get(), bytes) || !aside.FlushAndClose() ||
        !aside.PutInPlaceOf(target, existing))
        return Replaced::Failed;
    return Replaced::Yes;
}

bool WriteInPlace(HANDLE file, std::string_view bytes) {
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(file) &&
           WriteAll(file, bytes) && FlushFileBuffers(file);
}

// Opened for writing as the Part's second way opens it: without emptying it, under the share mode
// that keeps other writers out while we write.
HANDLE OpenForWriting(const std::wstring& name) {
    return CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
}

struct ExistingFile {
    bool writable = false;
    DWORD links = 0;
    DWORD attributes = 0; // of the file, not of a link to it
    std::wstring name;    // a symbolic link's is the name of the file it leads to
};

// Opening the file for writing asks whether this user may write it now and whether another program
// is; it is closed again before it is replaced, which needs the name free of our own handle.
ExistingFile LookAtExisting(const std::wstring& name, DWORD attributes) {
    const FileHandle file(OpenForWriting(name));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.IsOpen() || !IsFileOnDisk(file.Get()) ||
        !GetFileInformationByHandle(file.Get(), &information))
        return {};
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {true, information.nNumberOfLinks, information.dwFileAttributes, name};
    std::wstring named(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file.Get(), named.data(), static_cast<DWORD>(named.size()),
                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= named.size())
        return {};
    named.resize(length);
    return {true, information.nNumberOfLinks, information.dwFileAttributes, named};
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
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND &&
               ReplaceWithReport(name, false, 0, bytes) == Replaced::Yes;
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return false;
    const ExistingFile existing = LookAtExisting(name, attributes);
    if (!existing.writable)
        return false;
    // Replacing one of several hard links would part it from the others.
    if (existing.links == 1) {
        const Replaced replaced =
            ReplaceWithReport(existing.name, true, existing.attributes, bytes);
        if (replaced != Replaced::WriteInPlace)
            return replaced == Replaced::Yes;
    }
    const FileHandle file(OpenForWriting(existing.name));
    return file.IsOpen() && IsFileOnDisk(file.Get()) && WriteInPlace(file.Get(), bytes);
}
