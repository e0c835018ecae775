#include "platform/win32/Win32Window.h"

#include <commctrl.h>
#include <richedit.h>

#include <array>
#include <climits>
#include <string>

namespace {

std::array<HWND, ControlCount> Controls{}; // UI thread only

struct KindLook {
    const wchar_t* className; // nullptr: the rich edit class found at run time
    DWORD extendedStyle;
    DWORD style;
};

// Indexed by ControlKind. Option buttons are manual ones: the window selects them on a click, so
// that reaching one with Tab moves the focus and nothing else.
constexpr std::array<KindLook, 5> KindLooks = {{
    {L"Static", 0, SS_LEFT | WS_GROUP},
    {L"Button", 0, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
    {L"Button", 0, BS_RADIOBUTTON | WS_TABSTOP},
    {L"Edit", WS_EX_CLIENTEDGE, ES_AUTOHSCROLL | WS_GROUP | WS_TABSTOP},
    {nullptr, WS_EX_CLIENTEDGE,
     ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN | WS_VSCROLL |
         WS_HSCROLL | WS_TABSTOP},
}};
static_assert(static_cast<std::size_t>(ControlKind::RichEdit) + 1 == KindLooks.size());

DWORD StyleOfExtras(std::uint32_t extras) {
    DWORD style = 0;
    if (extras & ReadOnly)
        style |= ES_READONLY;
    if (extras & DefaultButton)
        style |= BS_DEFPUSHBUTTON;
    if (extras & GroupStart)
        style |= WS_GROUP;
    return style;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder, length) + L'\\' + name).c_str());
}

// Loaded from the system folder, never from anywhere a stranger could put a library of that name,
// before the first rich edit is made; kept for the rest of the run, since the class it registers
// must outlive every control of it. nullptr when neither loads.
const wchar_t* RichEditClass() {
    static const wchar_t* const name = []() -> const wchar_t* {
        if (LoadSystemLibrary(L"riched20.dll") != nullptr)
            return L"RichEdit20W";
        if (LoadSystemLibrary(L"riched32.dll") != nullptr)
            return L"RichEdit";
        return nullptr;
    }();
    return name;
}

int FocusedOption = -1; // the option button inside its own focus gain, else -1

// Notes which control has the focus, and marks an option button's own focus gain: it reports a
// click then when it is not selected, which is no click of the user.
LRESULT CALLBACK ControlSubclass(HWND handle, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR) {
    switch (message) {
    case WM_SETFOCUS: {
        const int control = static_cast<int>(id);
        NoteFocusedControl(control);
        if (!IsOptionButton(control))
            break;
        const int outer = FocusedOption;
        FocusedOption = control;
        const LRESULT result = DefSubclassProc(handle, message, wParam, lParam);
        FocusedOption = outer;
        return result;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(handle, ControlSubclass, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(handle, message, wParam, lParam);
}

// The font and the place at the window's DPI come from LayOutControls.
void PrepareControl(HWND handle, const ControlSpec& spec) {
    switch (spec.kind) {
    case ControlKind::RichEdit:
        // Pasted text arrives as text, never as formatting or embedded objects; this only takes
        // while the control is still empty.
        SendMessageW(handle, EM_SETTEXTMODE, TM_PLAINTEXT, 0);
        // The default limit would cut typed or pasted text.
        SendMessageW(handle, EM_EXLIMITTEXT, 0, INT_MAX);
        break;
    case ControlKind::SingleLineEdit:
        SendMessageW(handle, EM_SETLIMITTEXT, 0, 0); // as much as an edit can hold
        break;
    case ControlKind::OptionButton:
        // Windows' own switch against the click an option reports when it gains the focus; the
        // subclass's guard stays for systems that ignore it.
        SendMessageW(handle, BM_SETDONTCLICK, TRUE, 0);
        break;
    default:
        break;
    }
    SetWindowSubclass(handle, ControlSubclass, static_cast<UINT_PTR>(spec.id), 0);
}

bool StartsGroup(int control) {
    return (ControlTable[static_cast<std::size_t>(control)].extraStyle & GroupStart) != 0;
}

HWND MakeControl(HWND window, const ControlSpec& spec) {
    const KindLook& look = KindLooks[static_cast<std::size_t>(spec.kind)];
    const wchar_t* className = look.className != nullptr ? look.className : RichEditClass();
    if (className == nullptr)
        return nullptr;
    const std::wstring text = WideFromCp936(spec.text);
    return CreateWindowExW(look.extendedStyle, className, text.c_str(),
                           WS_CHILD | WS_VISIBLE | look.style | StyleOfExtras(spec.extraStyle),
                           spec.x, spec.y, spec.width, spec.height, window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)),
                           GetModuleHandleW(nullptr), nullptr);
}

bool IsOptionHandle(HWND handle) {
    return handle != nullptr && IsOptionButton(ControlOfHandle(handle));
}

// Windows groups option buttons by z-order: each kind option stands right after the one before it,
// whatever its identifier, so that one run of siblings holds them all.
void GroupKindOptions() {
    for (std::size_t i = 1; i < KindOptions.size(); ++i) {
        const HWND before = Controls[static_cast<std::size_t>(KindOptions[i - 1])];
        const HWND option = Controls[static_cast<std::size_t>(KindOptions[i])];
        if (before != nullptr && option != nullptr)
            SetWindowPos(option, before, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

} // namespace

void CreateControls(HWND window) {
    for (const ControlSpec& spec : ControlTable) {
        const HWND handle = MakeControl(window, spec);
        if (handle == nullptr)
            continue;
        PrepareControl(handle, spec);
        Controls[static_cast<std::size_t>(spec.id)] = handle;
    }
    GroupKindOptions();
}

void ForgetControls() {
    Controls.fill(nullptr);
}

HWND ControlHandle(int control) {
    if (control < 0 || control >= ControlCount)
        return nullptr;
    return Controls[static_cast<std::size_t>(control)];
}

int ControlOfHandle(HWND handle) {
    if (handle == nullptr)
        return -1;
    for (int id = 0; id < ControlCount; ++id)
        if (Controls[static_cast<std::size_t>(id)] == handle)
            return id;
    return -1;
}

bool IsOptionButton(int control) {
    return control >= 0 && control < ControlCount &&
           ControlTable[static_cast<std::size_t>(control)].kind == ControlKind::OptionButton;
}

bool OptionTakingFocus(int control) {
    return control >= 0 && control == FocusedOption;
}

void SelectOptionButton(int control) {
    const HWND chosen = ControlHandle(control);
    if (!IsOptionButton(control) || chosen == nullptr)
        return;
    // The group as Windows sees it: back in z-order to the option that starts it, then on while
    // option buttons follow that start no group of their own.
    HWND first = chosen;
    for (HWND before = GetWindow(first, GW_HWNDPREV);
         !StartsGroup(ControlOfHandle(first)) && IsOptionHandle(before);
         before = GetWindow(first, GW_HWNDPREV))
        first = before;
    for (HWND member = first;
         IsOptionHandle(member) && (member == first || !StartsGroup(ControlOfHandle(member)));
         member = GetWindow(member, GW_HWNDNEXT))
        SendMessageW(member, BM_SETCHECK, member == chosen ? BST_CHECKED : BST_UNCHECKED, 0);
}
