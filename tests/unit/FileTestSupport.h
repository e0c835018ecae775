#pragma once
// Fixtures shared by the file digest tests: a fresh folder, a fixed time zone, and a gate that
// holds a worker inside its digest.

#include "platform/sim/Sim.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/fanotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace filetest {

// Native (UTF-8) bytes, whatever the execution character set of the test.
inline std::string Utf8(std::u8string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velorin-file-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

    std::string Write(std::string_view name, std::string_view content) const {
        const std::string file = *this / name;
        std::ofstream(file, std::ios::binary).write(content.data(), content.size());
        return file;
    }

  private:
    std::string path_;
};

// Sets TZ for the life of the object.
class TimeZone {
  public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~TimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};

// Holds every open of one file until Release, so a test knows a worker is inside its digest (the
// lookups before it never open the file) and can act before the digest goes on. Needs fanotify
// permission events, which need CAP_SYS_ADMIN. The armed file must not be opened by the test
// itself.
class OpenGate {
  public:
    explicit OpenGate(const std::string& file) {
        group_ = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
        if (group_ >= 0 &&
            fanotify_mark(group_, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD, file.c_str()) != 0) {
            close(group_);
            group_ = -1;
        }
    }
    ~OpenGate() { Release(); }
    OpenGate(const OpenGate&) = delete;
    OpenGate& operator=(const OpenGate&) = delete;

    bool Available() const { return group_ >= 0; }

    // True once somebody is held opening the file.
    bool WaitForOpen(int timeoutMs = 10000) {
        if (group_ < 0 || held_ >= 0)
            return held_ >= 0;
        pollfd ready{group_, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) != 1)
            return false;
        fanotify_event_metadata event{};
        if (read(group_, &event, sizeof event) < static_cast<ssize_t>(sizeof event))
            return false;
        held_ = event.fd;
        return held_ >= 0;
    }

    // Lets the held open and every later one through.
    void Release() {
        if (held_ >= 0) {
            fanotify_response answer{held_, FAN_ALLOW};
            (void)!write(group_, &answer, sizeof answer);
            close(held_);
            held_ = -1;
        }
        if (group_ >= 0) {
            close(group_);
            group_ = -1;
        }
    }

  private:
    int group_ = -1;
    int held_ = -1;
};

// Texts written to one control so far, in order.
inline std::vector<std::string> WritesTo(int control) {
    std::vector<std::string> texts;
    for (const sim::TextWrite& write : sim::TextWrites())
        if (write.control == control)
            texts.push_back(write.text);
    return texts;
}

inline bool WaitForWrites(int control, std::size_t count) {
    return sim::WaitUntil([&] { return WritesTo(control).size() >= count; });
}

// Drops the paths onto the window and lets the window handle the drop.
inline DropHandle DropNow(std::vector<std::string> paths) {
    const DropHandle drop = sim::Drop(std::move(paths));
    sim::RunPendingEvents();
    return drop;
}

// Another process that holds a file open for writing while the object lives.
class WriterProcess {
  public:
    explicit WriterProcess(const std::string& file) {
        int ready[2];
        int finish[2];
        if (pipe(ready) != 0)
            return;
        if (pipe(finish) != 0) {
            close(ready[0]);
            close(ready[1]);
            return;
        }
        const char* name = file.c_str();
        pid_ = fork();
        if (pid_ == 0) {
            // Only system calls in the child of a threaded process.
            close(ready[0]);
            close(finish[1]);
            const int fd = open(name, O_WRONLY);
            const char opened = fd >= 0 ? '1' : '0';
            (void)!write(ready[1], &opened, 1);
            char ignored;
            (void)!read(finish[0], &ignored, 1);
            _exit(0);
        }
        close(ready[1]);
        close(finish[0]);
        finish_ = finish[1];
        char opened = '0';
        if (pid_ > 0 && read(ready[0], &opened, 1) == 1)
            holding_ = opened == '1';
        close(ready[0]);
    }
    ~WriterProcess() {
        if (finish_ >= 0)
            close(finish_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    bool Holding() const { return holding_; }

  private:
    pid_t pid_ = -1;
    int finish_ = -1;
    bool holding_ = false;
};

} // namespace filetest
