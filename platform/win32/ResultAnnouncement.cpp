#include "platform/win32/ResultAnnouncement.h"

#include "platform/win32/Win32Window.h"

#include <memory>

namespace {

// The program's own, so that a reader may tell its announcements from others'.
constexpr wchar_t ActivityId[] = L"VelorinHash.Result";

// UI thread only.
bool LookedUp = false;
bool Replaced = false;
AutomationFunctions Found{};

// From the system folder only; kept for the rest of the run.
HMODULE AutomationLibrary() {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder, length) + L"\\uiautomationcore.dll").c_str());
}

const AutomationFunctions& Functions() {
    if (LookedUp || Replaced)
        return Found;
    LookedUp = true;
    const HMODULE library = AutomationLibrary();
    if (library == nullptr)
        return Found;
    Found.hostProvider = reinterpret_cast<decltype(Found.hostProvider)>(
        reinterpret_cast<void*>(GetProcAddress(library, "UiaHostProviderFromHwnd")));
    Found.raiseNotification = reinterpret_cast<decltype(Found.raiseNotification)>(
        reinterpret_cast<void*>(GetProcAddress(library, "UiaRaiseNotificationEvent")));
    return Found;
}

struct ProviderRelease {
    void operator()(IRawElementProviderSimple* provider) const { provider->Release(); }
};
struct StringFree {
    void operator()(OLECHAR* text) const { SysFreeString(text); }
};
using SystemString = std::unique_ptr<OLECHAR, StringFree>;

SystemString SystemStringOf(const std::wstring& text) {
    return SystemString(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())));
}

} // namespace

void ReplaceAutomationFunctions(const AutomationFunctions& replacement) {
    Found = replacement;
    Replaced = true;
}

void RestoreAutomationFunctions() {
    Found = {};
    Replaced = false;
    LookedUp = false;
}

// No live region beside it: a reader speaks a live region's name, which for HashField is its label
// alone.
void AnnounceNewText(int control, const std::wstring& text) {
    const HWND field = ControlHandle(control);
    if (control != HashField || field == nullptr || text.empty())
        return;
    const AutomationFunctions& functions = Functions();
    if (functions.hostProvider == nullptr || functions.raiseNotification == nullptr)
        return;
    IRawElementProviderSimple* found = nullptr;
    const HRESULT result = functions.hostProvider(field, &found);
    const std::unique_ptr<IRawElementProviderSimple, ProviderRelease> provider(found);
    if (FAILED(result) || provider == nullptr)
        return;
    // The label first: the text alone would not say what it is.
    const SystemString announcement = SystemStringOf(
        WideFromCp936(ControlTable[static_cast<std::size_t>(HashLabel)].text) + text);
    const SystemString activity = SystemStringOf(ActivityId);
    if (announcement == nullptr || activity == nullptr)
        return;
    // A newer text supersedes one still waiting to be spoken, as a digest does the busy text.
    functions.raiseNotification(provider.get(), UiaNotificationKind::ActionCompleted,
                                UiaNotificationProcessing::ImportantMostRecent, announcement.get(),
                                activity.get());
}
