#include "platform/qt/EventQueue.h"

#include "platform/qt/WindowWidgets.h"
#include "seam/WindowSystem.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <deque>
#include <memory>

namespace {

// Every report and drop in order of arrival; nothing is merged or dropped.
std::deque<WindowEvent> PendingEvents;
// True while WaitEvent waits in the platform's event wait.
bool Waiting = false;

// The window system hands over input in batches: a quick click's press and release, or a burst
// of keys, arrive in one pass of the loop's wait. Input that arrives after a report was queued is
// held here and delivered once that report has been dispatched, so that, for instance, an option
// is never selected before the focus report of the click's own press has been digested.
struct HeldInput {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
};

std::deque<HeldInput> Held; // in order of arrival
const QEvent* Redelivering = nullptr;
bool HandOverPosted = false;

bool InputMustWaitForReports() {
    return Waiting && !PendingEvents.empty();
}

bool DeliverHeldInput();

// An event that runs a loop of its own (a drag of selected text waits in one for the button to
// come up) would wait there for input still held behind it: from inside that loop, hand it over.
void HandOverInsideRedelivery() {
    HandOverPosted = false;
    if (Redelivering != nullptr)
        DeliverHeldInput();
}

void PostHandOver() {
    if (HandOverPosted)
        return;
    HandOverPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), HandOverInsideRedelivery,
                              Qt::QueuedConnection);
}

// Delivers the oldest held input; false when nothing is held.
bool DeliverHeldInput() {
    while (!Held.empty()) {
        HeldInput next = std::move(Held.front());
        Held.pop_front();
        if (next.receiver.isNull())
            continue;
        if (!Held.empty())
            PostHandOver();
        const QEvent* outer = Redelivering;
        Redelivering = next.event.get();
        // The window picks the widget and gives the focus now, as for input just arrived.
        QCoreApplication::sendEvent(next.receiver.data(), next.event.get());
        Redelivering = outer;
        return true;
    }
    return false;
}

bool IsWindowInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return true;
    default:
        return false;
    }
}

// Mouse and keys are held as they reach the main window, before Qt picks the widget, gives the
// focus or applies the keyboard rules, so that all of it happens at delivery. Input method text
// goes to the focused widget directly. Dialogs, menus and drags are other windows or other
// events: never held.
bool IsMainWindowInput(QObject* receiver, const QEvent* event) {
    QWidget* window = MainWindowWidget();
    if (window == nullptr)
        return false;
    if (IsWindowInput(event->type()))
        return receiver == window->windowHandle();
    if (event->type() == QEvent::InputMethod) {
        auto* widget = qobject_cast<QWidget*>(receiver);
        return widget != nullptr && widget->window() == window;
    }
    return false;
}

class InputHolder : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event == Redelivering || !IsMainWindowInput(receiver, event))
            return false;
        // Once anything is held, all later input queues behind it. Inside the loop of a
        // delivered event the reports cannot be dispatched anyway.
        if (Held.empty() && (Redelivering != nullptr || !InputMustWaitForReports()))
            return false;
        Held.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }
};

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
    Held.clear();
}

void HoldInputBehindReports(QWidget* window) {
    // The filter dies with the window; input held for a window that is gone is skipped.
    QCoreApplication::instance()->installEventFilter(new InputHolder(window));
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
