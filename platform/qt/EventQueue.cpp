#include "platform/qt/QtWindow.h"

#include "seam/WindowSystem.h"

#include <QEventLoop>

#include <deque>

namespace {

// Every report and drop in order of arrival; nothing is merged or dropped. UI thread only.
std::deque<WindowEvent> PendingEvents;
bool Waiting = false;

} // namespace

void PostWindowEvent(const WindowEvent& event) {
    PendingEvents.push_back(event);
}

void PostControlEvent(int control, Notification notification) {
    WindowEvent event;
    event.kind = EventKind::ControlEvent;
    event.control = control;
    event.notification = notification;
    PendingEvents.push_back(event);
}

void ClearWindowEvents() {
    PendingEvents.clear();
    DropHeldInput();
}

bool InputMustWaitForReports() {
    return Waiting && !PendingEvents.empty();
}

WindowEvent WaitEvent() {
    // Sleeps in the platform's event wait: no timer, no polling.
    while (PendingEvents.empty()) {
        Waiting = true;
        // Held input first, one event at a time: the reports of each are handed out before the
        // next takes effect.
        const bool delivered = DeliverHeldInput();
        if (!delivered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Waiting = false;
        // Closed dialogs are deleted later; with no exec() loop that "later" must be here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const WindowEvent event = PendingEvents.front();
    PendingEvents.pop_front();
    return event;
}
