#pragma once
// The UI thread: work handed to it from other threads, and calls that wait for their result.

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <future>
#include <type_traits>

inline bool OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// Hands work to the UI thread, which runs it in arrival order while it waits for events or runs a
// modal dialog. The hand-over goes through a queue and lock of our own rather than a functor posted
// into Qt, so that it is visible to ThreadSanitizer too. Without an application nothing runs.
void PostToUiThread(std::function<void()> work);

// Runs work on the UI thread and gives its result; another thread waits until it is done. Without
// an application it runs nothing and gives the default value.
template <class Work> auto RunOnUiThread(Work work) -> decltype(work()) {
    using Result = decltype(work());
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        if constexpr (std::is_void_v<Result>)
            return;
        else
            return Result{};
    }
    if (QThread::currentThread() == app->thread())
        return work();
    std::promise<Result> done;
    std::future<Result> result = done.get_future();
    PostToUiThread([&] {
        if constexpr (std::is_void_v<Result>) {
            work();
            done.set_value();
        } else {
            done.set_value(work());
        }
    });
    return result.get();
}
