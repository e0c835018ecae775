/*
 * Each digest takes a serial from a shared counter. Report turns byte counts into whole percents
 * and passes only changes to Show, through WriteForRequest when a request is given, so a
 * superseded digest shows nothing more. Show records its serial as LastReporter under
 * ReporterLock, and the destructor clears the taskbar only while that serial is still the last one
 * recorded.
 */
#include "actions/FileReadProgress.h"

#include "seam/TaskbarProgress.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

// Starts at 1, so no serial ever equals the 0 that LastReporter holds when nobody has reported.
std::atomic<std::uint64_t> NextSerial{1};

// Which digest reported last; the lock also keeps its show and another's clear in order.
std::mutex ReporterLock;
std::uint64_t LastReporter = 0;

} // namespace

FileReadProgress::FileReadProgress(std::int64_t size, std::optional<RequestNumber> request)
    : size_(size > 0 ? static_cast<std::uint64_t>(size) : 0), request_(request),
      serial_(NextSerial.fetch_add(1, std::memory_order_relaxed)) {}

FileReadProgress::~FileReadProgress() {
    const std::lock_guard lock(ReporterLock);
    if (LastReporter != serial_)
        return;
    LastReporter = 0;
    ClearTaskbarProgress();
}

ReadProgress FileReadProgress::Callback() {
    return [this](std::uint64_t bytesRead) { Report(bytesRead); };
}

void FileReadProgress::Report(std::uint64_t bytesRead) {
    if (size_ == 0)
        return;
    // A file that grew while it is read stays at 100 %.
    const int percent = static_cast<int>(std::min<std::uint64_t>(bytesRead, size_) * 100 / size_);
    if (percent == shownPercent_)
        return;
    shownPercent_ = percent;
    if (request_)
        WriteForRequest(*request_, [this, percent] { Show(percent); });
    else
        Show(percent);
}

void FileReadProgress::Show(int percent) {
    const std::lock_guard lock(ReporterLock);
    LastReporter = serial_;
    ShowTaskbarProgress(percent / 100.0);
}
