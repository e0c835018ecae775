#pragma once

#include <functional>

// Starts body on a new detached thread. False (and nothing happens) when no thread can be started.
bool StartDetachedThread(std::function<void()> body);
