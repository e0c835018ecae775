/*
 * Drives the in-memory window for tests. It resets the window, dispatches queued events as the
 * program's loop would, gathers the texts written to each control, and waits, bounded, for writes
 * and for worker threads to end. DropNow dispatches at once, so the window's handling of the drop
 * has run when it returns, while texts that arrive later are awaited with WaitForWrites.
 */
#include "support/SimFixture.h"

#include "app/Dispatch.h"

#include "actions/InputAreaDigest.h"
#include "ground/ControlTable.h"
#include "ground/Threads.h"
#include "seam/WindowSystem.h"

#include <chrono>
#include <thread>

namespace support {

void RunPendingEvents() {
    // The queue is checked anew on each pass, so events queued while dispatching are taken too.
    while (sim::HasEvent())
        DispatchEvent(WaitEvent());
}

void ResetWindow() {
    sim::Reset();
    // Also clearing the remembered input keeps one test's last seen InputArea text from affecting
    // the next test.
    ForgetLastSeenInput();
}

bool WaitForWorkersToEnd() {
    // A worker's end changes no control, so this polls, bounded.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (WorkerThreadsRunning() != 0) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::vector<std::string> WritesTo(int control) {
    std::vector<std::string> texts;
    // Filters the whole write log on every call, so each result reflects every write made so far.
    for (const sim::TextWrite& write : sim::TextWrites())
        if (write.control == control)
            texts.push_back(write.text);
    return texts;
}

bool WaitForWrites(int control, std::size_t count) {
    // At least count writes, not exactly that many; the time-out comes from sim::WaitUntil.
    return sim::WaitUntil([&] { return WritesTo(control).size() >= count; });
}

DropHandle DropNow(std::vector<std::string> paths) {
    const DropHandle drop = sim::Drop(std::move(paths));
    RunPendingEvents();
    return drop;
}

void ShowInFields(std::string_view input, std::string_view hash) {
    SetControlText(InputArea, input);
    SetControlText(HashField, hash);
}

} // namespace support
