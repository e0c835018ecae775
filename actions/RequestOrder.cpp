#include "actions/RequestOrder.h"

#include "seam/WindowSystem.h"

#include <atomic>

namespace {

std::atomic<RequestNumber> LastGiven{0};
// Raised only inside a UI step, so a step that found its request current writes before any later
// request's writes.
std::atomic<RequestNumber> LatestAccepted{0};

} // namespace

RequestNumber NewRequest() {
    return LastGiven.fetch_add(1) + 1;
}

bool Superseded(RequestNumber request) {
    return LatestAccepted.load() > request;
}

bool AcceptRequest(RequestNumber request, const std::function<void()>& writes) {
    bool accepted = false;
    RunAsOneUiStep([&] {
        if (Superseded(request))
            return;
        LatestAccepted.store(request);
        accepted = true;
        writes();
    });
    return accepted;
}

bool WriteForRequest(RequestNumber request, const std::function<void()>& writes) {
    bool written = false;
    RunAsOneUiStep([&] {
        if (Superseded(request))
            return;
        written = true;
        writes();
    });
    return written;
}
