#pragma once
// Opening an address in the desktop's default browser belongs to the desktop shell, so each window
// layer provides it (any thread). Failures are ignored.

#include <string_view>

void OpenWebAddress(std::string_view address);
