// HashField's new texts as a screen reader is told them: the UI Automation notifications the window
// raises, recorded by stand-ins of the two functions put in place of uiautomationcore.dll's, and
// what a reader reads at each live region event, through a WinEvent hook that asks the event's
// object for its name as NVDA does. The whole window layer is built and taken down as the program
// does.

#include "platform/win32/ResultAnnouncement.h"
#include "ground/Texts.h"
#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"
#include "tests/win32/PreparedLayer.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// By Microsoft's documentation of NotificationKind and NotificationProcessing (Windows 10 1709).
constexpr int ActionCompleted = 2;
constexpr int ImportantMostRecent = 1;
constexpr DWORD LiveRegionChanged = 0x8019;      // EVENT_OBJECT_LIVEREGIONCHANGED
constexpr PROPERTYID NativeWindowHandle = 30020; // UIA_NativeWindowHandlePropertyId

// The window's texts as it shows them: HashField's label "哈希值：", the busy text and the
// single-file notice.
const std::wstring Label = L"\u54C8\u5E0C\u503C\uFF1A";
const std::wstring Busy = L"\u6B63\u5728\u8BA1\u7B97\u54C8\u5E0C\u503C\uFF0C\u8BF7\u7A0D\u5019"
                          L"\u3002\u3002\u3002";
const std::wstring OneFileOnly = L"\u6CE8\u610F\uFF1A\u672C\u7A0B\u5E8F\u53EA\u652F\u6301\u5355"
                                 L"\u6587\u4EF6\u62D6\u653E\u9A8C\u8BC1\u54C8\u5E0C\u503C\uFF01";

// One notification as a reader would get it.
struct Notification {
    HWND window;
    int kind;
    int processing;
    std::wstring text;
    bool operator==(const Notification&) const = default;
};
void PrintTo(const Notification& notification, std::ostream* out) {
    const std::wstring& text = notification.text;
    *out << notification.window << " kind " << notification.kind << " processing "
         << notification.processing << " \"";
    for (const wchar_t c : text) {
        if (c < 0x80)
            *out << static_cast<char>(c);
        else
            *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
    *out << "\"";
}

struct Recording {
    std::vector<Notification> notifications;
    std::vector<std::wstring> activities;
    int providersMade = 0;
    int providersAlive = 0; // made and not yet released
};
Recording Recorded;

// The window a provider stands for, as UI Automation gives it; nullptr where it cannot tell.
HWND WindowOf(IRawElementProviderSimple* provider) {
    VARIANT value{};
    if (provider == nullptr || FAILED(provider->GetPropertyValue(NativeWindowHandle, &value)) ||
        value.vt != VT_I4)
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<LONG_PTR>(value.lVal));
}

// What UiaHostProviderFromHwnd hands out: the window's provider, counted while it lives.
class RecordingProvider final : public IRawElementProviderSimple {
  public:
    explicit RecordingProvider(HWND window) : window_(window) {
        ++Recorded.providersMade;
        ++Recorded.providersAlive;
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == IID_IRawElementProviderSimple) {
            *object = static_cast<IRawElementProviderSimple*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            --Recorded.providersAlive;
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        *pattern = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID property, VARIANT* value) override {
        VariantInit(value);
        if (property == NativeWindowHandle) {
            value->vt = VT_I4;
            value->lVal = static_cast<LONG>(reinterpret_cast<LONG_PTR>(window_));
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE
    get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        *host = nullptr;
        return S_OK;
    }

  private:
    HWND window_;
    ULONG references_ = 1;
};

HRESULT WINAPI StandInHostProvider(HWND window, IRawElementProviderSimple** provider) {
    *provider = new RecordingProvider(window);
    return S_OK;
}

HRESULT WINAPI StandInRaiseNotification(IRawElementProviderSimple* provider,
                                        UiaNotificationKind kind,
                                        UiaNotificationProcessing processing, BSTR text,
                                        BSTR activity) {
    Recorded.notifications.push_back({WindowOf(provider), static_cast<int>(kind),
                                      static_cast<int>(processing),
                                      std::wstring(text, SysStringLen(text))});
    Recorded.activities.emplace_back(activity, SysStringLen(activity));
    return S_OK;
}

// uiautomationcore.dll's own, from the system folder as the program loads it; nullptr where Wine
// has none.
void* SystemAutomationFunction(const char* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    const HMODULE library =
        LoadLibraryW((std::wstring(folder, length) + L"\\uiautomationcore.dll").c_str());
    return library != nullptr ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
}

// What a reader reads at each live region event: the name of the event's object. The marker, a
// test's own event on the desktop window, is noted by its window alone.
struct LiveEvent {
    HWND window;
    std::wstring name;
};
std::vector<LiveEvent> LiveEvents;
void CALLBACK OnLiveEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
    if (event != LiveRegionChanged)
        return;
    std::wstring name = L"(no object)";
    IAccessible* accessible = nullptr;
    VARIANT which{};
    if (window != GetDesktopWindow() &&
        SUCCEEDED(AccessibleObjectFromEvent(window, object, child, &accessible, &which)) &&
        accessible != nullptr) {
        BSTR read = nullptr;
        name = SUCCEEDED(accessible->get_accName(which, &read)) && read != nullptr
                   ? std::wstring(read, SysStringLen(read))
                   : L"(no name)";
        SysFreeString(read);
        VariantClear(&which);
        accessible->Release();
    }
    LiveEvents.push_back({window, name});
}

// Handles what reaches this thread until the condition holds, for a few seconds at most.
template <class Condition> bool HandleMessagesUntil(Condition condition) {
    for (int round = 0; round < 100 && !condition(); ++round) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return condition();
}

// The names read at the live region events so far, up to a marker of the test's own, which
// arrives after every event made before it.
std::vector<std::wstring> NamesReadSoFar() {
    const HWND marker = GetDesktopWindow();
    NotifyWinEvent(LiveRegionChanged, marker, OBJID_CLIENT, CHILDID_SELF);
    const bool arrived = HandleMessagesUntil(
        [&] { return !LiveEvents.empty() && LiveEvents.back().window == marker; });
    EXPECT_TRUE(arrived) << "the marker event never arrived";
    std::vector<std::wstring> names;
    for (const LiveEvent& event : LiveEvents)
        if (event.window != marker)
            names.push_back(event.name);
    LiveEvents.clear();
    return names;
}

// A text set as the program sets it: on the UI thread, or by a worker (a file's digest) while this
// thread handles its calls.
bool SetHashField(const std::string& text, bool fromWorker) {
    if (!fromWorker) {
        SetControlText(HashField, text);
        return true;
    }
    std::atomic<bool> done = false;
    std::thread worker([&] {
        SetControlText(HashField, text);
        done = true;
    });
    const bool finished = HandleMessagesUntil([&] { return done.load(); });
    worker.join();
    return finished;
}

// Each change of HashField a user makes happen, and what is news in it: the text after the label,
// or nothing.
struct Change {
    const char* what;
    std::string text;
    bool fromWorker;
    std::wstring news;
};
const std::vector<Change>& Changes() {
    static const std::vector<Change> changes = {
        {"a digest of typed text", "900150983CD24FB0D6963F7D28E17F72", false,
         L"900150983CD24FB0D6963F7D28E17F72"},
        {"a dropped file's busy text", std::string(BusyNotice), true, Busy},
        {"that file's digest", "D41D8CD98F00B204E9800998ECF8427E", true,
         L"D41D8CD98F00B204E9800998ECF8427E"},
        {"the single-file notice", std::string(SingleFileNotice), false, OneFileOnly},
        {"the same notice again", std::string(SingleFileNotice), false, {}},
        {"the clear", "", false, {}},
        {"the clear again", "", false, {}},
    };
    return changes;
}

class ResultAnnouncement : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        PrepareLayerOnce();
    }
    void TearDown() override {
        DestroyMainWindow();
        RestoreAutomationFunctions();
        if (hook_ != nullptr)
            UnhookWinEvent(hook_);
        CoUninitialize();
        Recorded = {};
        LiveEvents.clear();
    }
    // The window, with a reader's hook on its live region events.
    HWND BuildWindowAndListen() {
        EXPECT_TRUE(BuildMainWindow());
        hook_ = SetWinEventHook(LiveRegionChanged, LiveRegionChanged, nullptr, OnLiveEvent,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        EXPECT_NE(hook_, nullptr);
        return GetDlgItem(MainWindowHandle(), HashField);
    }

  private:
    HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(ResultAnnouncement, EachNewTextIsNotifiedOnceWithTheLabelAndNothingElseIsSaid) {
    ReplaceAutomationFunctions({StandInHostProvider, StandInRaiseNotification});
    const HWND hashField = BuildWindowAndListen();
    ASSERT_NE(hashField, nullptr);

    SetControlText(InputArea, "abc");
    SetControlText(ReferenceField, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Recorded.notifications, std::vector<Notification>{}) << "another field's text";
    EXPECT_EQ(Recorded.providersMade, 0) << "another field's text";
    for (const Change& change : Changes()) {
        Recorded.notifications.clear();
        ASSERT_TRUE(SetHashField(change.text, change.fromWorker)) << change.what;
        std::vector<Notification> expected;
        if (!change.news.empty())
            expected.push_back(
                {hashField, ActionCompleted, ImportantMostRecent, Label + change.news});
        EXPECT_EQ(Recorded.notifications, expected) << change.what;
        EXPECT_EQ(Recorded.providersAlive, 0) << change.what << ": the provider is released";
        // Beside the notification, any live region event would be said a second time, or as the
        // label alone.
        EXPECT_EQ(NamesReadSoFar(), std::vector<std::wstring>{}) << change.what;
    }
    EXPECT_EQ(Recorded.providersMade, 4);
    ASSERT_EQ(Recorded.activities.size(), 4u);
    for (const std::wstring& activity : Recorded.activities)
        EXPECT_EQ(activity, Recorded.activities.front());
    EXPECT_FALSE(Recorded.activities.front().empty());
}

// Windows 8 and 8.1: no notifications; a live region would be read by its name, the label alone,
// so nothing is said and the text is read in the field.
TEST_F(ResultAnnouncement, WithoutNotificationsNothingIsSaid) {
    ReplaceAutomationFunctions({StandInHostProvider, nullptr});
    BuildWindowAndListen();
    for (const Change& change : Changes()) {
        ASSERT_TRUE(SetHashField(change.text, change.fromWorker)) << change.what;
        EXPECT_EQ(GetControlText(HashField), change.text) << change.what;
        EXPECT_EQ(NamesReadSoFar(), std::vector<std::wstring>{}) << change.what;
    }
    EXPECT_EQ(Recorded.providersAlive, 0);
}

// Wine's own uiautomationcore.dll, as the program finds it, and its host provider beside a
// stand-in notification where Wine has none.
TEST_F(ResultAnnouncement, WithTheSystemsOwnFunctionsTheWindowWorks) {
    BuildWindowAndListen();
    for (const Change& change : Changes()) {
        ASSERT_TRUE(SetHashField(change.text, change.fromWorker)) << change.what;
        EXPECT_EQ(GetControlText(HashField), change.text) << change.what;
    }
    EXPECT_EQ(NamesReadSoFar(), std::vector<std::wstring>{});
    DestroyMainWindow();

    auto* const hostProvider = reinterpret_cast<decltype(AutomationFunctions::hostProvider)>(
        SystemAutomationFunction("UiaHostProviderFromHwnd"));
    ASSERT_NE(hostProvider, nullptr) << "Wine's uiautomationcore.dll has it";
    ReplaceAutomationFunctions({hostProvider, StandInRaiseNotification});
    const HWND hashField = BuildWindowAndListen();
    SetControlText(HashField, "900150983CD24FB0D6963F7D28E17F72");
    ASSERT_EQ(Recorded.notifications.size(), 1u);
    EXPECT_EQ(Recorded.notifications[0].text, Label + L"900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(Recorded.notifications[0].window, hashField);
}

} // namespace
