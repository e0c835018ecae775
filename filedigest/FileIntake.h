#pragma once

#include "frame/WindowEvent.h"

#include <string>

void HandleFileDrop(DropHandle drop);
// Body of the thread started for each press of PickFileButton.
void PickFileWorker();
// A copy of the path of the latest file request.
std::string CurrentFilePathCopy();
