#include "platform/qt/FileDrops.h"

#include "platform/qt/EventQueue.h"
#include "seam/WindowSystem.h"

#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QSysInfo>
#include <QUrl>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

std::mutex DropsLock;
std::map<DropHandle, std::vector<std::string>> Drops;
DropHandle LastDropHandle = 0;

// A drag that carries files: local file addresses only. Anything else (text, web links) is
// refused.
bool CarriesFiles(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return !urls.isEmpty() &&
           std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// A copy, never a move: the drag source must not delete what it dropped on us.
void AcceptAsCopy(QDropEvent* event) {
    if (event->possibleActions() & Qt::CopyAction) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
}

// The file system's bytes of a dropped file. The address carries them percent-encoded whatever
// their encoding; QUrl::toLocalFile would read them as UTF-8 and turn any other name (GBK names
// from archives made on Windows) into replacement characters. A file on another machine, or a
// name with a NUL byte (the system would read a shorter path: another file), is no path here;
// its empty path is refused like anything that is not one file.
std::string NativePathOf(const QUrl& url) {
    const QString host = url.host();
    const bool here = host.isEmpty() || host.compare(u"localhost", Qt::CaseInsensitive) == 0 ||
                      host.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!here || path.contains('\0'))
        return {};
    return path.toStdString();
}

// Keeps the list of paths of one drop until it is released; gives its handle.
DropHandle RegisterDrop(std::vector<std::string> paths) {
    std::lock_guard lock(DropsLock);
    const DropHandle handle = ++LastDropHandle;
    Drops.emplace(handle, std::move(paths));
    return handle;
}

} // namespace

bool TakeFileDrag(QDropEvent* event) {
    if (!CarriesFiles(event->mimeData()))
        return false;
    AcceptAsCopy(event);
    if (event->type() != QEvent::Drop)
        return true;
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths.push_back(NativePathOf(url));
    WindowEvent dropped;
    dropped.kind = EventKind::FilesDropped;
    dropped.dropHandle = RegisterDrop(std::move(paths));
    PostWindowEvent(dropped);
    return true;
}

std::size_t DroppedItemCount(DropHandle drop) {
    std::lock_guard lock(DropsLock);
    const auto found = Drops.find(drop);
    return found == Drops.end() ? 0 : found->second.size();
}

std::string DroppedItemName(DropHandle drop, std::size_t index) {
    std::lock_guard lock(DropsLock);
    const auto found = Drops.find(drop);
    if (found == Drops.end() || index >= found->second.size())
        return {};
    return found->second[index];
}

void ReleaseDrop(DropHandle drop) {
    std::lock_guard lock(DropsLock);
    Drops.erase(drop);
}
