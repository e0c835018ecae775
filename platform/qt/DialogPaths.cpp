/*
 * Turns a path from Qt's file dialog into file-system bytes: the whole path in Qt's encoding if
 * that exists, otherwise built part by part.
 */
#include "platform/qt/DialogPaths.h"

#include "platform/qt/TextEdge.h"

#include <QFile>
#include <QStringList>

#include <sys/stat.h>

namespace {

// lstat, so a dangling symbolic link still counts as an existing entry.
bool EntryExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && lstat(path.c_str(), &info) == 0;
}

} // namespace

std::string NativePathOfChoice(const QString& path) {
    const std::string whole = QFile::encodeName(path).toStdString();
    if (EntryExists(whole))
        return whole;
    std::string native;
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            native += '/';
        const std::string utf8 = QFile::encodeName(parts[i]).toStdString();
        const std::string cp936 = Cp936FromQString(parts[i]);
        // Only a whole conversion: a "?" for a missing character would name another file.
        const bool other = cp936 != utf8 && QStringFromCp936(cp936) == parts[i];
        // Each part is tested under the prefix already built, so an earlier code page 936 choice
        // carries into later lookups.
        native +=
            other && !EntryExists(native + utf8) && EntryExists(native + cp936) ? cp936 : utf8;
    }
    return native;
}

bool NativeFolderExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
