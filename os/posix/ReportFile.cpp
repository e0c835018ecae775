#include "seam/ReportFile.h"

#include "os/posix/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Create or replace first; failing that, empty an existing file. The second way reaches a file that
// may be written but not opened for creation, as fs.protected_regular makes another user's file in
// a sticky folder.
// Opened non-blocking so that a FIFO nobody reads refuses at once instead of freezing the window;
// the writes then block as usual.
int OpenReportFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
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

} // namespace

bool WriteReportFile(const std::string& path, std::string_view bytes) {
    const FileDescriptor file(OpenReportFile(path));
    if (!file.IsOpen())
        return false;
    return WriteAll(file.Get(), bytes);
}
