#include "seam/ReportFile.h"

#include "ground/Threads.h"
#include "os/posix/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Create or replace first; failing that, empty an existing file. The second way reaches a file that
// may be written but not opened for creation, as fs.protected_regular makes another user's file in
// a sticky folder.
// Opened non-blocking so that a FIFO nobody reads refuses at once instead of freezing the window.
int OpenReportFile(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NONBLOCK);
    return fd;
}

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

} // namespace

bool WriteReportFile(const std::string& path, std::string_view bytes) {
    auto file = std::make_shared<FileDescriptor>(OpenReportFile(path));
    if (!file->IsOpen())
        return false;
    struct stat status {};
    if (fstat(file->Get(), &status) == 0 && !S_ISREG(status.st_mode))
        return WriteFromThread(std::move(file), std::string(bytes));
    MakeBlocking(file->Get());
    return WriteAll(file->Get(), bytes);
}
