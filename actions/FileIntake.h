#pragma once

#include "ground/WindowEvent.h"

#include <cstddef>
#include <string>

void HandleFileDrop(DropHandle drop);
// The name of one dropped item, counted from 0, whatever its length.
std::string DroppedFileName(DropHandle drop, std::size_t index);
// Body of the thread started for each press of PickFileButton.
void PickFileWorker();
// A copy of the path of the latest file request.
std::string CurrentFilePathCopy();
