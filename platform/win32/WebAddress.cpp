#include "platform/win32/Win32Window.h"

#include "seam/WebAddress.h"

#include <shellapi.h>

void OpenWebAddress(std::string_view address) {
    const std::wstring wide = WideFromCp936(address);
    // On the UI thread: it has COM, and the main window is the owner of whatever the shell shows.
    RunOnUiThread([&wide] {
        ShellExecuteW(MainWindowHandle(), nullptr, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    });
}
