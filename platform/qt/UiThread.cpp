/*
 * PostToUiThread adds work to WaitingWork under WorkLock and posts one custom event to a
 * WorkRunner that lives on the UI thread. Each such event takes the oldest work and runs it. The
 * functor travels in the queue, not the event, and every post adds one item and one event, so work
 * runs in arrival order.
 */
#include "platform/qt/UiThread.h"

#include <QEvent>

#include <deque>
#include <mutex>

namespace {

std::mutex WorkLock;
std::deque<std::function<void()>> WaitingWork; // in order of arrival

QEvent::Type WorkEventType() {
    // Registered once; initialisation of the function-local static is thread-safe.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Lives on the UI thread; each of its events runs the oldest waiting work.
class WorkRunner : public QObject {
  protected:
    bool event(QEvent* event) override {
        if (event->type() != WorkEventType())
            return QObject::event(event);
        std::function<void()> work;
        {
            const std::lock_guard lock(WorkLock);
            if (WaitingWork.empty())
                return true;
            work = std::move(WaitingWork.front());
            WaitingWork.pop_front();
        }
        // Runs outside the lock, so the work may itself call PostToUiThread without deadlocking on
        // the non-recursive mutex.
        work();
        return true;
    }
};

WorkRunner* Runner(QCoreApplication* app) {
    // Created by the first post, on whatever thread made it; moveToThread sends its events to the
    // application's thread. Only the first call's app is used.
    static WorkRunner* const runner = [app] {
        auto* created = new WorkRunner;
        created->moveToThread(app->thread());
        return created;
    }();
    return runner;
}

} // namespace

void PostToUiThread(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    WorkRunner* runner = Runner(app);
    {
        const std::lock_guard lock(WorkLock);
        WaitingWork.push_back(std::move(work));
    }
    // Qt takes ownership of the posted event and deletes it after delivery.
    QCoreApplication::postEvent(runner, new QEvent(WorkEventType()));
}
