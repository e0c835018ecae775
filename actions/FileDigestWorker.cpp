#include "actions/FileDigestWorker.h"

#include "actions/FileReadProgress.h"
#include "actions/SelectedDigestKind.h"
#include "compute/DigestEngine.h"
#include "compute/FileInfoText.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "ground/Threads.h"
#include "seam/FileLookup.h"
#include "seam/WindowSystem.h"

#include <cstdint>

void StartFileDigestWorker(const std::string& path, bool checkPath) {
    StartWorkerThread([path, checkPath] { FileDigestWorker(path, checkPath); });
}

void FileDigestWorker(const std::string& path, bool checkPath) {
    // Dropped paths must name one existing regular file.
    if (checkPath && QueryFileSize(path) < 0) {
        SetControlText(HashField, SingleFileNotice);
        return;
    }
    const std::int64_t size = QueryFileSize(path);
    const std::string info = FileInfoText(path, size, QueryCreationDate(path));
    SetControlText(InputArea, info);
    SetControlText(HashField, BusyNotice);
    // The kind in force now; a later choice does not touch this digest.
    const auto kind = SelectedDigestKind();
    if (!kind)
        return;
    std::string digest;
    {
        // The taskbar is cleared before the digest shows.
        FileReadProgress progress(size);
        digest = DigestOfFileWithProgress(*kind, path, progress.Callback());
    }
    SetControlText(HashField, digest);
}
