/*
 * Plays a scripted::Script as a ReadOnlyFile: Play stores the script, each Open copies it into the
 * file's State and zeroes the shared counters, and every Read or ReadAt goes through State::ReadAt
 * under the file's lock. That method clamps each read to the file's size, mostPerRead, failAt and
 * writerAt, fails once at failAt, records where the end was first met, and may hold a read until
 * another meets it. Intact tells whether a writer was seen.
 */
#include "ScriptedFile.h"

#include "seam/ReadOnlyFile.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

// scriptLock guards next between Play and Open; the atomics are zeroed by each Open and read by
// the test while reader threads may still run.
std::mutex scriptLock;
scripted::Script next;
std::atomic<std::size_t> delivered{0};
std::atomic<std::size_t> readsAfterTheEnd{0};
std::atomic<bool> writerCameDuringRead{false};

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

bool scripted::WriterCameDuringRead() {
    return writerCameDuringRead;
}

struct ReadOnlyFile::State {
    std::mutex lock; // ReadAt may come from several threads
    std::condition_variable endMet;
    scripted::Script script;
    std::size_t at = 0;
    std::size_t end = scripted::Never; // where a read first delivered 0 or failed
    std::atomic<bool> broken = false;

    // The writer comes while this read is under way, once another has met the end (bounded: a
    // read path that never gets there leaves the writer out, and the test says so).
    void WriterDuringRead(std::unique_lock<std::mutex>& guard, std::size_t offset,
                          std::size_t wanted) {
        const std::size_t byte = script.writerDuringReadAt;
        // Only a read whose delivered bytes cover the byte: offset 4096 with 4096 delivered covers
        // bytes 4096 to 8191.
        if (byte < offset || byte - offset >= wanted)
            return;
        script.writerDuringReadAt = scripted::Never;
        // wait_for releases the lock, so other reads can go on and meet the end; after 10 seconds
        // the read returns with writerCameDuringRead still false.
        if (endMet.wait_for(guard, std::chrono::seconds(10),
                            [&] { return end != scripted::Never; })) {
            broken = true;
            writerCameDuringRead = true;
        }
    }

    std::size_t ReadAt(unsigned char* into, std::size_t wanted, std::size_t offset) {
        std::unique_lock guard(lock);
        if (offset >= end)
            ++readsAfterTheEnd;
        if (offset >= script.writerAt)
            broken = true;
        if (offset >= script.resizeAt) {
            script.size = script.sizeAfter;
            script.resizeAt = scripted::Never;
        }
        const std::size_t fileSize = std::min(script.size, script.content.size());
        const std::size_t available = fileSize - std::min(offset, fileSize);
        std::size_t count = std::min({wanted, script.mostPerRead, available});
        // Only a read starting exactly at failAt fails, and only once, since failAt is then
        // cleared.
        if (offset == script.failAt && !broken) {
            script.failAt = scripted::Never;
            end = std::min(end, offset);
            endMet.notify_all();
            return ReadOnlyFile::Failed;
        }
        // Not broken means offset < writerAt, so neither subtraction wraps. With failAt 1000, a
        // read from 0 delivers 1000 bytes, and the next starts at failAt and fails.
        if (broken) {
            count = 0;
        } else if (offset < script.failAt) {
            // A read stops short of a failure or a writer, as a device's would.
            count = std::min({count, script.failAt - offset, script.writerAt - offset});
        } else {
            count = std::min(count, script.writerAt - offset);
        }
        // The min keeps the source inside the content when offset lies past the end and count is
        // 0.
        std::memcpy(into, script.content.data() + std::min(offset, fileSize), count);
        delivered += count;
        if (count == 0) {
            end = std::min(end, offset);
            endMet.notify_all();
        }
        WriterDuringRead(guard, offset, count);
        return count;
    }
};

ReadOnlyFile::ReadOnlyFile() : state_(std::make_unique<State>()) {}

ReadOnlyFile::~ReadOnlyFile() = default;

bool ReadOnlyFile::Open(const std::string&) {
    const std::lock_guard lock(scriptLock);
    state_->script = next;
    delivered = 0;
    readsAfterTheEnd = 0;
    writerCameDuringRead = false;
    return true;
}

std::size_t ReadOnlyFile::Read(unsigned char* into, std::size_t size) {
    const std::size_t count = state_->ReadAt(into, size, state_->at);
    // A failed read leaves at unchanged, so the next Read asks for the same offset again and goes
    // on.
    if (count != Failed)
        state_->at += count;
    return count;
}

std::size_t ReadOnlyFile::ReadAt(unsigned char* into, std::size_t size, std::uint64_t offset, int) {
    return state_->ReadAt(into, size, static_cast<std::size_t>(offset));
}

bool ReadOnlyFile::Intact() {
    return !state_->broken;
}
