#pragma once
// HashField's new texts told to screen readers wherever the focus is, as UI Automation
// notifications; Windows before 10 1709 has none, and there the text is read in the field only.

#include <windows.h>

#include <oleauto.h>
#include <string>
#include <uiautomationcore.h>

// Of UIAutomationCore.h of the Windows SDK (Windows 10 1709), which mingw-w64 lacks; by its values.
enum class UiaNotificationKind : int {
    ItemAdded = 0,
    ItemRemoved = 1,
    ActionCompleted = 2,
    ActionAborted = 3,
    Other = 4
};
enum class UiaNotificationProcessing : int {
    ImportantAll = 0,
    ImportantMostRecent = 1,
    All = 2,
    MostRecent = 3,
    CurrentThenMostRecent = 4
};

// The UI Automation functions a notification takes, looked up in uiautomationcore.dll at run time
// (the program starts on Windows 7); tests stand in others, a null one for one the system lacks.
struct AutomationFunctions {
    HRESULT(WINAPI* hostProvider)(HWND, IRawElementProviderSimple**);
    HRESULT(WINAPI* raiseNotification)
    (IRawElementProviderSimple*, UiaNotificationKind, UiaNotificationProcessing, BSTR, BSTR);
};
void ReplaceAutomationFunctions(const AutomationFunctions& replacement);
void RestoreAutomationFunctions();

// The control's text just changed to this: a notification of HashField's label and the text, from
// HashField; nothing for another control or a clear. UI thread.
void AnnounceNewText(int control, const std::wstring& text);
