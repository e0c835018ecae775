#include "actions/FileDigestWorker.h"

#include "actions/FileReadProgress.h"
#include "actions/InputAreaDigest.h"
#include "actions/RequestOrder.h"
#include "actions/SelectedDigestKind.h"
#include "compute/DigestEngine.h"
#include "compute/FileInfoText.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "ground/Threads.h"
#include "seam/FileLookup.h"
#include "seam/WindowSystem.h"

#include <cstdint>

namespace {

void DigestFileFor(RequestNumber request, const std::string& path, bool checkPath) {
    // Dropped paths must name one existing regular file. A refused drop supersedes nothing.
    if (checkPath && QueryFileSize(path) < 0) {
        WriteForRequest(request, [] { SetControlText(HashField, SingleFileNotice); });
        return;
    }
    const std::int64_t size = QueryFileSize(path);
    const std::string info = FileInfoText(path, size, QueryCreationDate(path));
    const bool accepted = AcceptRequest(request, [&info] {
        SetControlText(InputArea, info);
        NoteInputAreaDescribesFile();
        SetControlText(HashField, BusyNotice);
    });
    if (!accepted)
        return;
    // The kind in force now; a later choice does not touch this digest.
    const auto kind = SelectedDigestKind();
    if (!kind)
        return;
    std::string digest;
    {
        // The taskbar is cleared before the digest shows.
        FileReadProgress progress(size, request);
        digest = DigestOfFileWithProgress(*kind, path, progress.Callback(),
                                          [request] { return Superseded(request); });
    }
    WriteForRequest(request, [&digest] { SetControlText(HashField, digest); });
}

} // namespace

void StartFileDigestWorker(const std::string& path, bool checkPath) {
    // Numbered now, on the UI thread, so requests rank in the order the user made them.
    const RequestNumber request = NewRequest();
    StartWorkerThread([request, path, checkPath] { DigestFileFor(request, path, checkPath); });
}

void FileDigestWorker(const std::string& path, bool checkPath) {
    DigestFileFor(NewRequest(), path, checkPath);
}
