// The main window as a screen reader asks for it on Windows, through the system's accessibility
// interface (oleacc), from outside the program. Output UTF-8, one line each:
//   AccessibleTree TITLE
//       "window<TAB>name<TAB>role<TAB>states", then "<id><TAB>name<TAB>role<TAB>states" for each
//       child window; role and states by the names of their ROLE_SYSTEM_ and STATE_SYSTEM_ values
//       (a number where this list has none); "?" where the interface gives no answer.
// Exit code 1 when there is no window of that title.

#include "LiveText.h" // Utf8

#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::string RoleName(long role) {
    static const std::pair<long, const char*> names[] = {
        {ROLE_SYSTEM_WINDOW, "window"},          {ROLE_SYSTEM_CLIENT, "client"},
        {ROLE_SYSTEM_STATICTEXT, "static text"}, {ROLE_SYSTEM_TEXT, "text"},
        {ROLE_SYSTEM_PUSHBUTTON, "push button"}, {ROLE_SYSTEM_RADIOBUTTON, "radio button"},
        {ROLE_SYSTEM_DIALOG, "dialog"},          {ROLE_SYSTEM_GROUPING, "grouping"},
    };
    for (const auto& [value, name] : names)
        if (value == role)
            return name;
    return std::to_string(role);
}

std::string StateNames(long states) {
    static const std::pair<long, const char*> names[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_CHECKED, "checked"},
        {STATE_SYSTEM_READONLY, "read-only"},      {STATE_SYSTEM_FOCUSED, "focused"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_INVISIBLE, "invisible"},
        {STATE_SYSTEM_DEFAULT, "default"},         {STATE_SYSTEM_PROTECTED, "protected"},
    };
    std::string text;
    for (const auto& [value, name] : names) {
        if ((states & value) == 0)
            continue;
        text += text.empty() ? "" : " ";
        text += name;
        states &= ~value;
    }
    if (states != 0) {
        char rest[16];
        std::snprintf(rest, sizeof rest, "%s0x%lx", text.empty() ? "" : " ", states);
        text += rest;
    }
    return text;
}

// "name<TAB>role<TAB>states" of the object the window is to the system.
std::string Described(HWND window, LONG object) {
    IAccessible* accessible = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(
        window, static_cast<DWORD>(object), IID_IAccessible, reinterpret_cast<void**>(&accessible));
    if (FAILED(got) || accessible == nullptr) {
        std::fprintf(stderr, "no accessible object for %p: 0x%08lx\n", static_cast<void*>(window),
                     static_cast<unsigned long>(got));
        return "?\t?\t?";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string line;
    BSTR name = nullptr;
    if (accessible->get_accName(self, &name) == S_OK && name != nullptr)
        line = Utf8(std::wstring(name, SysStringLen(name)));
    else
        line.push_back('?');
    SysFreeString(name);
    VARIANT role{};
    line += '\t';
    line += accessible->get_accRole(self, &role) == S_OK && role.vt == VT_I4 ? RoleName(role.lVal)
                                                                             : "?";
    VARIANT state{};
    line += '\t';
    line += accessible->get_accState(self, &state) == S_OK && state.vt == VT_I4
                ? StateNames(state.lVal)
                : "?";
    accessible->Release();
    return line;
}

int ListWindow(HWND window) {
    std::printf("window\t%s\n", Described(window, OBJID_WINDOW).c_str());
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        std::printf("%d\t%s\n", GetDlgCtrlID(child), Described(child, OBJID_CLIENT).c_str());
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (window == nullptr)
        return 1;
    CoInitialize(nullptr);
    const int result = ListWindow(window);
    CoUninitialize();
    return result;
}
