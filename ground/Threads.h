#pragma once

#include <cstddef>
#include <functional>

// Starts body on a new thread that nobody waits for. False (and nothing happens) when no thread can
// be started.
bool StartDetachedThread(std::function<void()> body);

// How many bodies started that way have not returned yet; the threads of those that have are
// joined. Nothing in the program waits for them; tests do, so that no worker of one test writes
// into the next.
std::size_t DetachedThreadsRunning();
