#include "seam/ReportFile.h"

#include "ground/Threads.h"
#include "os/posix/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void MakeBlocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A FIFO's reader or a terminal may take the report slowly or stop taking it at all; the window
// must not wait for it, so the report goes there from a thread of its own. A reader that goes
// away makes the write fail with EPIPE instead of ending the process with SIGPIPE.
bool WriteFromThread(std::shared_ptr<FileDescriptor> file, std::string bytes) {
    return StartWorkerThread([file = std::move(file), bytes = std::move(bytes)] {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        MakeBlocking(file->Get());
        WriteAll(file->Get(), bytes);
    });
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file at the end of a chain of symbolic links: that file is replaced, the links stay links.
// A name that names nothing yet is where a new file goes.
std::string FileNamedBy(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return path;
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : FolderOf(path) + "/" + target;
    }
    return path;
}

// A new file beside the target under a name of its own, created exclusively; removed again unless
// it has been put in the target's place.
class AsideFile {
  public:
    AsideFile(const std::string& target, mode_t mode) {
        std::string base = target.substr(target.rfind('/') + 1);
        base.resize(std::min<std::size_t>(base.size(), 200)); // room for the rest within NAME_MAX
        std::random_device random;
        for (int tries = 0; tries < 100 && fd_ < 0; ++tries) {
            name_ = FolderOf(target) + "/." + base + "." + std::to_string(random() % 1000000000);
            fd_ = open(name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            name_.clear();
    }
    ~AsideFile() {
        if (fd_ >= 0)
            close(fd_);
        if (!name_.empty())
            unlink(name_.c_str());
    }
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // A file system that reports a write error only when the file is closed says so here.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return close(fd) == 0;
    }
    // Renames the file over target; from then on it is the target's, not ours to remove.
    bool PutInPlaceOf(const std::string& target) {
        if (rename(name_.c_str(), target.c_str()) != 0)
            return false;
        name_.clear();
        return true;
    }

  private:
    int fd_ = -1;
    std::string name_;
};

enum class Replaced { Yes, Failed, WriteInPlace };

// A failure that would not have stopped a write in place: the folder refuses new files or renames
// to this user, though the file itself may be written.
Replaced RefusedHere(bool existing) {
    return existing && (errno == EACCES || errno == EPERM) ? Replaced::WriteInPlace
                                                           : Replaced::Failed;
}

// Writes the report beside the target, flushed, and renames it over the target, so that a save
// that fails part-way leaves the earlier file as it was. old is the status of the file replaced,
// null for a new one. A replacement that could not keep the old file's owner and group would
// change whose file it is: that one is written in place.
Replaced ReplaceWithReport(const std::string& target, const struct stat* old,
                           std::string_view bytes) {
    // Readable by nobody else until it has the old file's mode; a new file's mode is the umask's.
    AsideFile aside(target, old != nullptr ? 0600 : 0666);
    if (!aside.IsOpen())
        return RefusedHere(old != nullptr);
    if (old != nullptr) {
        struct stat made {};
        if (fstat(aside.Get(), &made) != 0)
            return Replaced::Failed;
        if ((made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
            fchown(aside.Get(), old->st_uid, old->st_gid) != 0)
            return Replaced::WriteInPlace;
        if (fchmod(aside.Get(), old->st_mode & 07777) != 0)
            return Replaced::Failed;
    }
    if (!WriteAll(aside.Get(), bytes) || fsync(aside.Get()) != 0 || !aside.Close())
        return Replaced::Failed;
    if (!aside.PutInPlaceOf(target))
        return RefusedHere(old != nullptr);
    // The rename itself lasts only once the folder has reached the disk; a folder that cannot be
    // flushed (some file systems do not flush folders) leaves the report in place all the same.
    const FileDescriptor folder(open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.IsOpen() && fsync(folder.Get()) != 0 && errno == EIO)
        return Replaced::Failed;
    return Replaced::Yes;
}

bool WriteInPlace(int fd, std::string_view bytes) {
    MakeBlocking(fd);
    return ftruncate(fd, 0) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
}

} // namespace

bool WriteReportFile(const std::string& path, std::string_view bytes) {
    const std::string target = FileNamedBy(path);
    // Opening the file for writing asks whether this user may write it; a replacement needs only
    // the folder. Opened non-blocking so that a FIFO nobody reads refuses at once instead of
    // freezing the window.
    auto file = std::make_shared<FileDescriptor>(
        open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file->IsOpen())
        return errno == ENOENT && ReplaceWithReport(target, nullptr, bytes) == Replaced::Yes;
    struct stat status {};
    if (fstat(file->Get(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode))
        return WriteFromThread(std::move(file), std::string(bytes));
    // Replacing one of several hard links would part it from the others.
    if (status.st_nlink == 1) {
        const Replaced replaced = ReplaceWithReport(target, &status, bytes);
        if (replaced != Replaced::WriteInPlace)
            return replaced == Replaced::Yes;
    }
    return WriteInPlace(file->Get(), bytes);
}
