#include "filedigest/FileDigestWorker.h"

#include "digest/DigestEngine.h"
#include "digest/SelectedDigestKind.h"
#include "filedigest/FileInfoText.h"
#include "filedigest/FileQuery.h"
#include "frame/ControlTable.h"
#include "frame/Texts.h"
#include "frame/Threads.h"
#include "frame/WindowSystem.h"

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
