#include "ScriptedFile.h"

#include "seam/ReadOnlyFile.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

std::mutex scriptLock;
scripted::Script next;
std::atomic<std::size_t> delivered{0};
std::atomic<std::size_t> readsAfterTheEnd{0};

} // namespace

void scripted::Play(Script script) {
    const std::lock_guard lock(scriptLock);
    next = std::move(script);
}

std::size_t scripted::Delivered() {
    return delivered;
}

std::size_t scripted::ReadsAfterTheEnd() {
    return readsAfterTheEnd;
}

struct ReadOnlyFile::State {
    scripted::Script script;
    std::size_t at = 0;
    bool ended = false;
    std::atomic<bool> broken = false;
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string&) {
    const std::lock_guard lock(scriptLock);
    state_->script = next;
    delivered = 0;
    readsAfterTheEnd = 0;
    return true;
}

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    State& s = *state_;
    if (s.ended)
        ++readsAfterTheEnd;
    if (s.at >= s.script.writerAt)
        s.broken = true;
    std::size_t count = std::min({size, s.script.mostPerRead, s.script.content.size() - s.at});
    if (s.broken || s.at == s.script.failAt) {
        count = 0;
        s.script.failAt = scripted::Never;
    } else {
        // A read stops short of a failure or a writer, as a device's would.
        count = std::min({count, s.script.failAt - s.at, s.script.writerAt - s.at});
    }
    std::memcpy(into, s.script.content.data() + s.at, count);
    s.at += count;
    delivered += count;
    s.ended = s.ended || count == 0;
    return count;
}

bool ReadOnlyFile::Intact() const {
    return !state_->broken;
}
