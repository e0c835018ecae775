#include "platform/win32/DropMessages.h"

#include <array>

namespace {

// How a drop from the shell arrives: the drop itself, and the data the shell copies over for it.
constexpr UINT CopyGlobalData = 0x0049; // WM_COPYGLOBALDATA, in no header
constexpr std::array<UINT, 3> DropMessageKinds = {WM_DROPFILES, WM_COPYDATA, CopyGlobalData};

} // namespace

bool AllowDropMessages(HWND window, MessageFilterFunction filter) {
    bool allowed = true;
    for (const UINT message : DropMessageKinds)
        allowed = filter(window, message, MSGFLT_ALLOW, nullptr) != FALSE && allowed;
    return allowed;
}
