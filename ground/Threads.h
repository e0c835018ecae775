#pragma once

#include <cstddef>
#include <functional>

// Starts body on a worker thread: nobody waits for it, and its thread is joined once the body has
// returned (by the next start or count). False (and nothing happens) when no thread can be started.
bool StartWorkerThread(std::function<void()> body);

// How many bodies started that way have not returned yet; the threads of those that have are
// joined. Nothing in the program waits for them; tests do, so that no worker of one test writes
// into the next.
std::size_t WorkerThreadsRunning();
