#include "actions/FileDigestWorker.h"

#include "actions/SelectedDigestKind.h"
#include "compute/DigestEngine.h"
#include "compute/FileInfoText.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "ground/Threads.h"
#include "seam/FileLookup.h"
#include "seam/WindowSystem.h"

void StartFileDigestWorker(const std::string& path, bool checkPath) {
    StartDetachedThread([path, checkPath] { FileDigestWorker(path, checkPath); });
}

void FileDigestWorker(const std::string& path, bool checkPath) {
    // 1. Dropped paths must name one existing regular file.
    if (checkPath && QueryFileSize(path) < 0) {
        SetControlText(HashField, SingleFileNotice);
        return;
    }
    // 2.
    const std::string info = FileInfoText(path, QueryFileSize(path), QueryCreationDate(path));
    // 3.
    SetControlText(InputArea, info);
    // 4.
    SetControlText(HashField, BusyNotice);
    // 5. The kind in force now; a later choice does not touch this digest.
    const auto kind = SelectedDigestKind();
    if (!kind)
        return;
    // 6.
    const std::string digest = DigestOfFile(*kind, path);
    // 7.
    SetControlText(HashField, digest);
}
