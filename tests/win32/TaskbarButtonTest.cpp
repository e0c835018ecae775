// The taskbar button's progress as the Win32 layer sets it, seen through a recording taskbar
// registered in place of the shell's.

#include "platform/win32/TaskbarButton.h"
#include "seam/TaskbarProgress.h"
#include "tests/win32/RecordingFactory.h"

#include <gtest/gtest.h>
#include <shobjidl.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// Every call the program makes on the taskbar, as text, with the window it names.
struct Recording {
    // Calls are kept in the order they arrive.
    std::vector<std::string> calls;
    // The window named by the most recent SetProgressValue or SetProgressState.
    HWND window = nullptr;
};
// Shared by every taskbar the factory makes and by the tests; SetUp resets it.
Recording Recorded;

// Each ITaskbarList3 call is recorded as one text. The object starts with one reference: the
// factory's QueryInterface adds one, and its Release drops it again, so the caller ends up holding
// the only reference.
class RecordingTaskbar final : public ITaskbarList3 {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // ITaskbarList3 extends ITaskbarList2 and ITaskbarList, so a request for any of the three
        // yields the same object.
        if (iid == IID_IUnknown || iid == IID_ITaskbarList || iid == IID_ITaskbarList2 ||
            iid == IID_ITaskbarList3) {
            *object = static_cast<ITaskbarList3*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE HrInit() override { return Note("HrInit"); }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG done,
                                               ULONGLONG total) override {
        Recorded.window = window;
        // The layer's fraction arrives scaled to 10000. For example, 0.25 is recorded as
        // "SetProgressValue 2500 of 10000".
        return Note("SetProgressValue " + std::to_string(done) + " of " + std::to_string(total));
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG state) override {
        Recorded.window = window;
        // The flag is recorded as a number; TBPF_NOPROGRESS is 0.
        return Note("SetProgressState " + std::to_string(state));
    }
    // Nothing else is the program's to call.
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return Note("AddTab"); }
    // Every call, even one the layer should never make, is recorded, so a stray call breaks the
    // exact comparisons of the calls list.
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return Note("DeleteTab"); }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return Note("ActivateTab"); }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return Note("SetActiveAlt"); }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, WINBOOL) override {
        return Note("MarkFullscreenWindow");
    }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return Note("RegisterTab"); }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return Note("UnregisterTab"); }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return Note("SetTabOrder"); }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override {
        return Note("SetTabActive");
    }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return Note("ThumbBarAddButtons");
    }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return Note("ThumbBarUpdateButtons");
    }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override {
        return Note("ThumbBarSetImageList");
    }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override {
        return Note("SetOverlayIcon");
    }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override {
        return Note("SetThumbnailTooltip");
    }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override {
        return Note("SetThumbnailClip");
    }

  private:
    // Reports success, so the layer never takes a failure path during these tests.
    static HRESULT Note(std::string call) {
        Recorded.calls.push_back(std::move(call));
        return S_OK;
    }
    ULONG references_ = 1;
};

// The single static factory that SetUp registers; its reference counts are fixed values, so it is
// never freed.
RecordingFactory<RecordingTaskbar> Factory;

// Messages the layer claims, the shell's button message and whatever a worker posts, go to
// HandleTaskbarMessage; everything else gets default handling.
LRESULT CALLBACK TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleTaskbarMessage(window, message, wParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Carries out whatever is posted to this thread, as the program's loop would.
void HandlePostedMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
}

// Values reported by a worker thread, as a file digest reports them.
void ReportFromWorker(const std::vector<double>& values, bool clearAtEnd) {
    // The lambda captures values by reference; joining before return keeps the vector alive.
    // Because the join comes before the pump, every post the worker made is already queued.
    std::thread worker([&] {
        for (double value : values)
            ShowTaskbarProgress(value);
        if (clearAtEnd)
            ClearTaskbarProgress();
    });
    worker.join();
    HandlePostedMessages();
}

class TaskbarButtonTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
        // CoCreateInstance for CLSID_TaskbarList in this apartment now reaches Factory;
        // registration_ is the cookie that TearDown revokes.
        ASSERT_EQ(CoRegisterClassObject(CLSID_TaskbarList, &Factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &registration_),
                  S_OK);
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = TestWindowProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TaskbarButtonTestWindow";
        // The result is ignored. On later tests the class already exists, and the first
        // registration still serves.
        RegisterClassW(&windowClass);
        // Message-only: the suite runs without a display, and the taskbar asks only for a handle.
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"test", 0, 0, 0, 0, 0,
                                  HWND_MESSAGE, nullptr, windowClass.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        // The reset comes last, so each test starts with an empty recording.
        Recorded = {};
    }
    void TearDown() override {
        if (window_ != nullptr)
            DestroyWindow(window_);
        // Pumps after destroying the window, then revokes the factory before CoUninitialize.
        HandlePostedMessages();
        CoRevokeClassObject(registration_);
        CoUninitialize();
    }
    // What the shell sends once it has made the window's button.
    void ButtonCreated() {
        // The same string always yields the same message id within the session, so this matches
        // what the shell sends.
        SendMessageW(window_, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
    }

    DWORD registration_ = 0;
    HWND window_ = nullptr;
};

TEST_F(TaskbarButtonTest, AWorkersValuesReachTheButtonInOrderThenNone) {
    ButtonCreated();
    // The first state 0 comes with the button's creation while no value is pending, and the last
    // comes from ClearTaskbarProgress.
    ReportFromWorker({0.25, 0.5, 1.0}, true);
    // TBPF_NOPROGRESS is 0.
    const std::vector<std::string> expected = {
        "HrInit",
        "SetProgressState 0",
        "SetProgressValue 2500 of 10000",
        "SetProgressValue 5000 of 10000",
        "SetProgressValue 10000 of 10000",
        "SetProgressState 0",
    };
    EXPECT_EQ(Recorded.calls, expected);
    EXPECT_EQ(Recorded.window, window_);
}

TEST_F(TaskbarButtonTest, AValueReportedBeforeTheButtonExistsShowsWhenItComes) {
    // Before the button exists, nothing reaches the taskbar; only the last value, 0.4, is shown
    // later, and 0.125 never appears.
    ReportFromWorker({0.125, 0.4}, false);
    EXPECT_TRUE(Recorded.calls.empty());
    ButtonCreated();
    EXPECT_EQ(Recorded.calls,
              (std::vector<std::string>{"HrInit", "SetProgressValue 4000 of 10000"}));
    // The shell made the button again (Explorer restarted): the value is shown on the new one.
    ButtonCreated();
    // A second creation adds HrInit and the stored value again, giving four calls in all.
    EXPECT_EQ(Recorded.calls.size(), 4u);
    EXPECT_EQ(Recorded.calls.back(), "SetProgressValue 4000 of 10000");
}

} // namespace
