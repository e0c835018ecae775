#include "platform/win32/ModalScope.h"
#include "platform/win32/Win32Window.h"

#include "os/windows/WideText.h"
#include "seam/WindowSystem.h"

#include <commdlg.h>

// The common dialogs, shown by the thread that asks, modal to the owner of the convention.

namespace {

// An explorer-style dialog without the read-only box; a typed name must lie in an existing folder;
// the program's current folder stays as it was.
constexpr DWORD FileDialogFlags =
    OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_LONGNAMES;
// Room for the longest path the system has, so that no name is refused for its length.
constexpr DWORD NameRoom = 32768;

OPENFILENAMEW DialogSettings(HWND owner, const std::wstring& title, std::wstring& name) {
    OPENFILENAMEW settings{};
    settings.lStructSize = sizeof settings;
    settings.hwndOwner = owner;
    settings.lpstrFile = name.data();
    settings.nMaxFile = NameRoom;
    settings.lpstrTitle = title.empty() ? nullptr : title.c_str();
    settings.Flags = FileDialogFlags;
    return settings;
}

// Description and pattern of each filter, each ended by a NUL, and one more NUL after the last.
std::wstring FilterList(std::span<const FileFilter> filters) {
    std::wstring list;
    for (const FileFilter& filter : filters) {
        list += WideFromCp936(filter.description);
        list += L'\0';
        list += WideFromCp936(filter.pattern);
        list += L'\0';
    }
    list += L'\0';
    return list;
}

} // namespace

std::string ShowOpenDialog(std::string_view title) {
    const DialogApartment apartment;
    const ModalScope modal;
    const std::wstring wideTitle = WideFromCp936(title);
    std::wstring name(NameRoom, L'\0');
    OPENFILENAMEW settings = DialogSettings(modal.Owner(), wideTitle, name);
    if (!GetOpenFileNameW(&settings))
        return {};
    return Utf8FromWide(name.c_str());
}

SaveDialogAnswer ShowSaveDialog(std::string_view title, std::span<const FileFilter> filters) {
    const DialogApartment apartment;
    const ModalScope modal;
    const std::wstring wideTitle = WideFromCp936(title);
    const std::wstring filterList = FilterList(filters);
    std::wstring name(NameRoom, L'\0');
    // No default extension and no overwrite question: the name comes back as typed.
    OPENFILENAMEW settings = DialogSettings(modal.Owner(), wideTitle, name);
    if (!filters.empty()) {
        settings.lpstrFilter = filterList.c_str();
        settings.nFilterIndex = 1;
    }
    SaveDialogAnswer answer;
    if (!GetSaveFileNameW(&settings))
        return answer;
    answer.path = Utf8FromWide(name.c_str());
    if (answer.path.empty())
        return answer;
    answer.filterIndex =
        settings.nFilterIndex >= 1 ? static_cast<int>(settings.nFilterIndex) - 1 : 0;
    return answer;
}

void ShowMessageBox(std::string_view title, std::string_view text) {
    const ModalScope modal;
    const std::wstring wideTitle = WideFromCp936(title);
    const std::wstring wideText = WideFromCp936(text);
    // Without an owner the box could open behind the topmost main window, which it disables.
    const UINT topmost = modal.Owner() == nullptr ? MB_TOPMOST : 0;
    MessageBoxW(modal.Owner(), wideText.c_str(), wideTitle.c_str(), MB_OK | topmost);
}
