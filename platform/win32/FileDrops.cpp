#include "platform/win32/Win32Window.h"

#include "os/windows/WideText.h"
#include "seam/WindowSystem.h"

#include <shellapi.h>

#include <climits>
#include <cstdint>

// A drop handle is the shell's own, from WM_DROPFILES, until ReleaseDrop gives it back.

namespace {

constexpr UINT ItemCountQuery = 0xFFFFFFFF;

HDROP ShellDrop(DropHandle drop) {
    return reinterpret_cast<HDROP>(static_cast<std::uintptr_t>(drop));
}

} // namespace

std::size_t DroppedItemCount(DropHandle drop) {
    if (drop == 0)
        return 0;
    return DragQueryFileW(ShellDrop(drop), ItemCountQuery, nullptr, 0);
}

std::string DroppedItemName(DropHandle drop, std::size_t index) {
    if (drop == 0 || index >= ItemCountQuery)
        return {};
    const UINT item = static_cast<UINT>(index);
    // Asked for its length first: a name of any length comes whole.
    const UINT length = DragQueryFileW(ShellDrop(drop), item, nullptr, 0);
    if (length == 0 || length >= INT_MAX)
        return {};
    std::wstring name(static_cast<std::size_t>(length) + 1, L'\0');
    const UINT copied = DragQueryFileW(ShellDrop(drop), item, name.data(), length + 1);
    name.resize(copied <= length ? copied : length);
    return Utf8FromWide(name);
}

void ReleaseDrop(DropHandle drop) {
    if (drop != 0)
        DragFinish(ShellDrop(drop));
}
