#include "platform/win32/ModalScope.h"

#include <objbase.h>

namespace {

HWND OwnForegroundWindow() {
    const HWND foreground = GetForegroundWindow();
    if (foreground == nullptr)
        return nullptr;
    DWORD process = 0;
    GetWindowThreadProcessId(foreground, &process);
    return process == GetCurrentProcessId() ? foreground : nullptr;
}

} // namespace

ModalScope::ModalScope() : owner_(OwnForegroundWindow()) {
    EnumWindows(DisableIfOwnThread, reinterpret_cast<LPARAM>(this));
}

ModalScope::~ModalScope() {
    for (auto window = disabled_.rbegin(); window != disabled_.rend(); ++window)
        if (IsWindow(*window))
            EnableWindow(*window, TRUE);
}

BOOL CALLBACK ModalScope::DisableIfOwnThread(HWND window, LPARAM scope) {
    auto* self = reinterpret_cast<ModalScope*>(scope);
    if (window == self->owner_ ||
        GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() ||
        !IsWindowVisible(window) || !IsWindowEnabled(window))
        return TRUE;
    try {
        self->disabled_.push_back(window); // noted first, so that it is enabled again for sure
    } catch (...) {
        return FALSE; // no exception may cross the system's callback
    }
    EnableWindow(window, FALSE);
    return TRUE;
}

DialogApartment::DialogApartment()
    : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

DialogApartment::~DialogApartment() {
    // Balanced only when it was ours to make (or to count once more).
    if (SUCCEEDED(result_))
        CoUninitialize();
}
