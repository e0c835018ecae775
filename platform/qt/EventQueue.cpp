#include "platform/qt/QtWindow.h"

#include "frame/WindowSystem.h"

#include <QEventLoop>

#include <deque>

namespace {

// Every report and drop in order of arrival; nothing is merged or dropped. UI thread only.
std::deque<WindowEvent> PendingEvents;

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
}

WindowEvent WaitEvent() {
    // Sleeps in the platform's event wait: no timer, no polling.
    while (PendingEvents.empty()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Closed dialogs are deleted later; with no exec() loop that "later" must be here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const WindowEvent event = PendingEvents.front();
    PendingEvents.pop_front();
    return event;
}
