// PLACEHOLDER: replaced by the real implementation
#include "filedigest/FileIntake.h"

void HandleFileDrop(DropHandle) {}
void PickFileWorker() {}
std::string CurrentFilePathCopy() { return {}; }
