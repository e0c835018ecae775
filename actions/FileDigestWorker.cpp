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
    // Dropped paths must name one existing regular file.
    if (checkPath && QueryFileSize(path) < 0) {
        SetControlText(HashField, SingleFileNotice);
        return;
    }
    const std::string info = FileInfoText(path, QueryFileSize(path), QueryCreationDate(path));
    SetControlText(InputArea, info);
    SetControlText(HashField, BusyNotice);
    // The kind in force now; a later choice does not touch this digest.
    const auto kind = SelectedDigestKind();
    if (!kind)
        return;
    const std::string digest = DigestOfFile(*kind, path);
    SetControlText(HashField, digest);
}
