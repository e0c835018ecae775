// A small file system for the tests, mounted with libfuse: files whose reads fail, and files that
// change under a reader as a writer on another host would change them, with no local writer to
// break a lease. Run in the foreground; it unmounts when it ends (SIGTERM, or its parent's death
// through auto_unmount).
//
//   velorin_test_fs MOUNTPOINT
//
// Every file holds ByteAt(i) for i < its size (the tests compute the same bytes).
//   whole.bin      served as it is
//   fails.bin      a read that covers FailAt fails with EIO
//   grows.bin      after the first read of each open that reaches past the first 4096 bytes (Wine
//                  reads a file's first bytes when it opens it): 4096 bytes longer, both times a
//                  second later
//   rewritten.bin  after the first read: other bytes, both times 100 ns later, same size
//   rechanged.bin  after the first read: other bytes, only the change time 100 ns later
//   data, data., "data "  small files of their own bytes (SmallFiles in TestFileSystem.h): names
//                  Windows would make one of
//   link.bin       a symbolic link to whole.bin, its own times LinkTime
//   nowhere.bin    a symbolic link to a name that is not there
// 100 ns is one tick of Windows' file times, the least change a reader on either system can see.
// Every file may be opened for writing, as a local program holds a download open; writes fail.
//   full/          files made by the tests; a write past FullCapacity bytes fails with ENOSPC
//   pulled/        files made by the tests; fsync fails with EIO

#define FUSE_USE_VERSION 31

#include "TestFileSystem.h"

#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/prctl.h>

namespace {

struct Change {
    std::size_t grow = 0;
    long modifiedNs = 0;
    long changedNs = 0;
};

struct File {
    const char* name;
    Change change;
    bool changed = false;          // since its last open
    const char* content = nullptr; // else ByteAt(i) for i < Size
    const char* link = nullptr;    // a symbolic link to this name
};

File files[] = {
    {"whole.bin", {}},
    {"fails.bin", {}},
    {"grows.bin", {4096, 1000000000, 1000000000}},
    {"rewritten.bin", {0, 100, 100}},
    {"rechanged.bin", {0, 0, 100}},
    {testfs::SmallFiles[0].name, {}, false, testfs::SmallFiles[0].content},
    {testfs::SmallFiles[1].name, {}, false, testfs::SmallFiles[1].content},
    {testfs::SmallFiles[2].name, {}, false, testfs::SmallFiles[2].content},
    {"link.bin", {}, false, nullptr, "whole.bin"},
    {"nowhere.bin", {}, false, nullptr, "missing.bin"},
};

File* Find(const char* path) {
    for (File& file : files)
        if (path[0] == '/' && std::strcmp(path + 1, file.name) == 0)
            return &file;
    return nullptr;
}

// Files the tests made in the writable folders, by their path ("/full/name").
struct MadeFile {
    std::string bytes;
    mode_t mode = 0644;
    uid_t owner = 0;
    gid_t group = 0;
    timespec changed{};
};

std::map<std::string, MadeFile> made;

// The writable folder a path lies directly in, or nothing.
const char* FolderOf(const char* path) {
    for (const char* folder : {testfs::FullFolder, testfs::PulledFolder}) {
        const std::size_t length = std::strlen(folder);
        if (path[0] == '/' && std::strncmp(path + 1, folder, length) == 0 &&
            path[length + 1] == '/' && path[length + 2] != '\0' &&
            std::strchr(path + length + 2, '/') == nullptr)
            return folder;
    }
    return nullptr;
}

bool IsWritableFolder(const char* path) {
    return path[0] == '/' && (std::strcmp(path + 1, testfs::FullFolder) == 0 ||
                              std::strcmp(path + 1, testfs::PulledFolder) == 0);
}

MadeFile* FindMade(const char* path) {
    const auto found = made.find(path);
    return found == made.end() ? nullptr : &found->second;
}

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

timespec Plus(long nanoseconds) {
    timespec at{testfs::BaseTime, testfs::BaseTimeNs + nanoseconds};
    at.tv_sec += at.tv_nsec / 1000000000;
    at.tv_nsec %= 1000000000;
    return at;
}

int GetAttributes(const char* path, struct stat* status, fuse_file_info*) {
    std::memset(status, 0, sizeof *status);
    if (std::strcmp(path, "/") == 0 || IsWritableFolder(path)) {
        status->st_mode = S_IFDIR | 0777;
        status->st_nlink = 2;
        return 0;
    }
    if (const MadeFile* file = FindMade(path)) {
        status->st_mode = S_IFREG | file->mode;
        status->st_nlink = 1;
        status->st_uid = file->owner;
        status->st_gid = file->group;
        status->st_size = static_cast<off_t>(file->bytes.size());
        status->st_mtim = status->st_ctim = status->st_atim = file->changed;
        return 0;
    }
    const File* file = Find(path);
    if (file == nullptr)
        return -ENOENT;
    status->st_nlink = 1;
    if (file->link != nullptr) {
        status->st_mode = S_IFLNK | 0777;
        status->st_size = static_cast<off_t>(std::strlen(file->link));
        status->st_mtim = status->st_ctim = status->st_atim = {testfs::LinkTime, 0};
        return 0;
    }
    const Change now = file->changed ? file->change : Change{};
    status->st_mode = S_IFREG | 0644;
    status->st_size = static_cast<off_t>(file->content != nullptr ? std::strlen(file->content)
                                                                  : testfs::Size + now.grow);
    status->st_mtim = Plus(now.modifiedNs);
    status->st_ctim = Plus(now.changedNs);
    status->st_atim = Plus(0);
    return 0;
}

int ReadLink(const char* path, char* into, size_t size) {
    const File* file = Find(path);
    if (file == nullptr || file->link == nullptr)
        return -EINVAL;
    std::snprintf(into, size, "%s", file->link);
    return 0;
}

int ReadDirectory(const char* path, void* into, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                  fuse_readdir_flags) {
    fill(into, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(into, "..", nullptr, 0, fuse_fill_dir_flags{});
    if (IsWritableFolder(path)) {
        const std::string prefix = std::string(path) + "/";
        for (const auto& [name, file] : made)
            if (name.compare(0, prefix.size(), prefix) == 0)
                fill(into, name.c_str() + prefix.size(), nullptr, 0, fuse_fill_dir_flags{});
        return 0;
    }
    if (std::strcmp(path, "/") != 0)
        return -ENOENT;
    for (const File& file : files)
        fill(into, file.name, nullptr, 0, fuse_fill_dir_flags{});
    fill(into, testfs::FullFolder, nullptr, 0, fuse_fill_dir_flags{});
    fill(into, testfs::PulledFolder, nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int Open(const char* path, fuse_file_info* info) {
    if (MadeFile* made = FindMade(path)) {
        if (info->flags & O_TRUNC)
            made->bytes.clear();
        info->direct_io = 1;
        return 0;
    }
    File* file = Find(path);
    if (file == nullptr)
        return -ENOENT;
    if ((info->flags & O_ACCMODE) != O_RDONLY)
        return 0;
    file->changed = false;
    // Every read reaches us, so a failure or a change is met where the test puts it.
    info->direct_io = 1;
    return 0;
}

int Read(const char* path, char* into, size_t size, off_t offset, fuse_file_info*) {
    if (const MadeFile* made = FindMade(path)) {
        const std::size_t at = std::min(static_cast<std::size_t>(offset), made->bytes.size());
        const std::size_t count = std::min(size, made->bytes.size() - at);
        std::memcpy(into, made->bytes.data() + at, count);
        return static_cast<int>(count);
    }
    File* file = Find(path);
    if (file == nullptr)
        return -ENOENT;
    const std::size_t at = static_cast<std::size_t>(offset);
    if (file->content != nullptr) {
        const std::string_view content = file->content;
        const std::size_t count = at >= content.size() ? 0 : std::min(size, content.size() - at);
        std::memcpy(into, content.data() + at, count);
        return static_cast<int>(count);
    }
    if (file == &files[1] && at <= testfs::FailAt && testfs::FailAt - at < size)
        return -EIO;
    const std::size_t length = testfs::Size + (file->changed ? file->change.grow : 0);
    const std::size_t count = at >= length ? 0 : std::min(size, length - at);
    for (std::size_t i = 0; i < count; ++i)
        into[i] = static_cast<char>(testfs::ByteAt(at + i) ^ (file->changed ? 0x5A : 0));
    const bool changes =
        file->change.grow != 0 || file->change.modifiedNs != 0 || file->change.changedNs != 0;
    if (changes && at + count > 4096)
        file->changed = true;
    return static_cast<int>(count);
}

int Create(const char* path, mode_t mode, fuse_file_info* info) {
    if (FolderOf(path) == nullptr)
        return -EACCES;
    if (FindMade(path) != nullptr) {
        if (info->flags & O_EXCL)
            return -EEXIST;
        return Open(path, info);
    }
    const fuse_context* caller = fuse_get_context();
    made[path] = MadeFile{{}, mode & 07777, caller->uid, caller->gid, Now()};
    info->direct_io = 1;
    return 0;
}

// As much as fits; nothing fits: ENOSPC.
int Write(const char* path, const char* bytes, size_t size, off_t offset, fuse_file_info*) {
    MadeFile* file = FindMade(path);
    if (file == nullptr)
        return -EIO;
    const std::size_t at = static_cast<std::size_t>(offset);
    if (std::strcmp(FolderOf(path), testfs::FullFolder) == 0) {
        if (at >= testfs::FullCapacity)
            return -ENOSPC;
        size = std::min(size, testfs::FullCapacity - at);
    }
    if (file->bytes.size() < at + size)
        file->bytes.resize(at + size);
    file->bytes.replace(at, size, bytes, size);
    file->changed = Now();
    return static_cast<int>(size);
}

int Truncate(const char* path, off_t size, fuse_file_info*) {
    MadeFile* file = FindMade(path);
    if (file == nullptr)
        return Find(path) != nullptr ? -EACCES : -ENOENT;
    file->bytes.resize(static_cast<std::size_t>(size));
    file->changed = Now();
    return 0;
}

int Unlink(const char* path) {
    return made.erase(path) == 1 ? 0 : -ENOENT;
}

int Rename(const char* from, const char* to, unsigned int flags) {
    MadeFile* file = FindMade(from);
    if (file == nullptr)
        return -ENOENT;
    if (FolderOf(to) == nullptr || std::strcmp(FolderOf(to), FolderOf(from)) != 0)
        return -EXDEV;
    if (flags != 0 && (flags != RENAME_NOREPLACE || FindMade(to) != nullptr))
        return flags == RENAME_NOREPLACE ? -EEXIST : -EINVAL;
    MadeFile moved = *file;
    made.erase(from);
    made[to] = moved;
    return 0;
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info*) {
    MadeFile* file = FindMade(path);
    if (file == nullptr)
        return -EACCES;
    file->mode = mode & 07777;
    return 0;
}

int ChangeOwner(const char* path, uid_t owner, gid_t group, fuse_file_info*) {
    MadeFile* file = FindMade(path);
    if (file == nullptr)
        return -EACCES;
    if (owner != static_cast<uid_t>(-1))
        file->owner = owner;
    if (group != static_cast<gid_t>(-1))
        file->group = group;
    return 0;
}

int SetTimes(const char* path, const timespec*, fuse_file_info*) {
    return FindMade(path) != nullptr ? 0 : -EACCES;
}

int Sync(const char* path, int, fuse_file_info*) {
    const char* folder = FolderOf(path);
    return folder != nullptr && std::strcmp(folder, testfs::PulledFolder) == 0 ? -EIO : 0;
}

void* Init(fuse_conn_info*, fuse_config* config) {
    // Status straight from us at every look, as a network client without a cache would see it.
    config->attr_timeout = 0;
    config->entry_timeout = 0;
    config->negative_timeout = 0;
    config->direct_io = 1;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s MOUNTPOINT\n", argv[0]);
        return 2;
    }
    // Ends with the test that started it, and unmounts then.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    fuse_operations operations{};
    operations.getattr = GetAttributes;
    operations.readlink = ReadLink;
    operations.readdir = ReadDirectory;
    operations.open = Open;
    operations.read = Read;
    operations.create = Create;
    operations.write = Write;
    operations.truncate = Truncate;
    operations.unlink = Unlink;
    operations.rename = Rename;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.utimens = SetTimes;
    operations.fsync = Sync;
    operations.init = Init;
    std::string program = argv[0];
    char foreground[] = "-f", single[] = "-s", option[] = "-o";
    char options[] = "auto_unmount,allow_other,fsname=velorin_test_fs";
    char* arguments[] = {program.data(), foreground, single, option, options, argv[1], nullptr};
    return fuse_main(6, arguments, &operations, nullptr);
}
