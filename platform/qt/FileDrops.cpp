#include "platform/qt/FileDrops.h"

#include "platform/qt/EventQueue.h"
#include "seam/WindowSystem.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <map>
#include <mutex>

namespace {

std::mutex DropsLock;
std::map<DropHandle, std::vector<std::string>> Drops;
DropHandle LastDropHandle = 0;

// A drag that carries files: local file addresses only. Anything else (text, web links) is left
// to the widgets, which handle text as they always do.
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
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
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
