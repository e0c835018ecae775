/*
 * The single entry point through which the event loop hands over each event.
 */
#pragma once

#include "ground/WindowEvent.h"

void DispatchEvent(const WindowEvent& event);
