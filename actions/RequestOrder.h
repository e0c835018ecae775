#pragma once
// Which request the window's two fields belong to. Every file request, 清空 and typed-text digest
// is a request, numbered in the order the user made them; the latest one accepted is current, and
// only the current one writes into the window, so the box and HashField always describe one
// request.

#include <cstdint>
#include <functional>

using RequestNumber = std::uint64_t;

// A number later than every one given before; any thread.
RequestNumber NewRequest();

// Makes the request current, superseding every earlier one, and runs writes in the same UI step.
// False, and nothing runs, when a later request has been accepted already.
bool AcceptRequest(RequestNumber request, const std::function<void()>& writes);

// Runs writes in one UI step while the request is still current (no later one was accepted);
// false, and nothing runs, once it has been superseded.
bool WriteForRequest(RequestNumber request, const std::function<void()>& writes);

// True once a later request has been accepted; any thread, cheap.
bool Superseded(RequestNumber request);
