#include "actions/FileIntake.h"

#include "actions/FileDigestWorker.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"

#include <mutex>
#include <string_view>

namespace {

struct GuardedPath {
    std::mutex lock;
    std::string path;
};

// Never destroyed: a picker still running may write it while the process ends.
GuardedPath& CurrentFilePath() {
    static auto* const value = new GuardedPath;
    return *value;
}

void SetCurrentFilePath(const std::string& path) {
    GuardedPath& current = CurrentFilePath();
    std::lock_guard guard(current.lock);
    current.path = path;
}

} // namespace

std::string CurrentFilePathCopy() {
    GuardedPath& current = CurrentFilePath();
    std::lock_guard guard(current.lock);
    return current.path;
}

std::string DroppedFileName(DropHandle drop, std::size_t index) {
    return DroppedItemName(drop, index);
}

void HandleFileDrop(DropHandle drop) {
    const std::size_t count = DroppedItemCount(drop);
    // Joined aside and stored whole, so nobody copies half a list.
    std::string joined;
    for (std::size_t index = 0; index < count; ++index)
        joined += DroppedFileName(drop, index);
    SetCurrentFilePath(joined);
    ReleaseDrop(drop);
    // Several joined names may happen to name a real file, which must not be digested in their
    // place; the empty path is always refused. This drop's own copy, not what a picker wrote since.
    StartFileDigestWorker(count == 1 ? joined : std::string(), true);
}

void PickFileWorker() {
    const std::string path = ShowOpenDialog(OpenDialogTitle);
    // Cancelled: the path is forgotten all the same, nothing else changes.
    SetCurrentFilePath(path);
    if (path.empty())
        return;
    // On this thread, without the check: a typed name that does not exist is described as such.
    FileDigestWorker(path, false);
}
