#pragma once
// The taskbar progress of one file digest, from the bytes its reading loop reports.

#include "actions/RequestOrder.h"
#include "compute/DigestEngine.h"

#include <cstdint>
#include <optional>

// Shows a value only when the whole percent read changes, so a file costs at most about a hundred
// reports however large it is. Overlapping digests: the last to report is shown, and the progress
// is cleared when the one that reported last ends.
class FileReadProgress {
  public:
    // size: the file's size as looked up before the digest; none is shown for an empty file.
    // request: the digest's own; once it is superseded nothing more is shown for it.
    explicit FileReadProgress(std::int64_t size,
                              std::optional<RequestNumber> request = std::nullopt);
    ~FileReadProgress();
    FileReadProgress(const FileReadProgress&) = delete;
    FileReadProgress& operator=(const FileReadProgress&) = delete;

    // For DigestOfFileWithProgress; valid while this object lives.
    ReadProgress Callback();

  private:
    void Report(std::uint64_t bytesRead);

    void Show(int percent);

    const std::uint64_t size_;
    const std::optional<RequestNumber> request_;
    const std::uint64_t serial_;
    int shownPercent_ = -1;
};
