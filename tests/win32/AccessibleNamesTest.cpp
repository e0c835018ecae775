// The names the Win32 window gives its fields through the system's annotation service, seen
// through a recording service registered in place of oleacc's (Wine's keeps no name it is given).
// The whole window layer is built and taken down as the program does.

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"
#include "tests/win32/RecordingFactory.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>
#include <vector>

namespace {

// Every call the program makes on the service, with the window it names.
struct Call {
    std::string what;
    HWND window;
    DWORD object;
    DWORD child;
    std::wstring text;
};
struct Recording {
    std::vector<Call> calls;
    int alive = 0; // services made and not yet released
};
Recording Recorded;

// As the Windows SDK's oleacc.h publishes them, spelled here so that a wrong definition the
// program links shows.
constexpr GUID AnnotationServiceClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID AnnotationServiceInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID NameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

std::string PropertyName(const MSAAPROPID& property) {
    return IsEqualGUID(property, NameProperty) ? "name" : "another property";
}

class RecordingService final : public IAccPropServices {
  public:
    RecordingService() { ++Recorded.alive; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == AnnotationServiceInterface) {
            *object = static_cast<IAccPropServices*>(this);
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
            --Recorded.alive;
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child,
                                             MSAAPROPID property, LPCWSTR text) override {
        Recorded.calls.push_back({"set " + PropertyName(property), window, object, child, text});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD object, DWORD child,
                                             const MSAAPROPID* properties, int count) override {
        std::string what = "clear";
        for (int i = 0; i < count; ++i) {
            what.push_back(' ');
            what += PropertyName(properties[i]);
        }
        Recorded.calls.push_back({what, window, object, child, {}});
        return S_OK;
    }
    // Nothing else is the program's to call.
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return Other("SetPropValue");
    }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int,
                                            IAccPropServer*, AnnoScope) override {
        return Other("SetPropServer");
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return Other("ClearProps");
    }
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return Other("SetHwndProp");
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int,
                                                IAccPropServer*, AnnoScope) override {
        return Other("SetHwndPropServer");
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**,
                                                        DWORD*) override {
        return Other("ComposeHwndIdentityString");
    }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*,
                                                          DWORD*) override {
        return Other("DecomposeHwndIdentityString");
    }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override {
        return Other("SetHmenuProp");
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override {
        return Other("SetHmenuPropStr");
    }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int,
                                                 IAccPropServer*, AnnoScope) override {
        return Other("SetHmenuPropServer");
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return Other("ClearHmenuProps");
    }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return Other("ComposeHmenuIdentityString");
    }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*,
                                                           DWORD*) override {
        return Other("DecomposeHmenuIdentityString");
    }

  private:
    static HRESULT Other(const char* what) {
        Recorded.calls.push_back({what, nullptr, 0, 0, {}});
        return E_NOTIMPL;
    }
    ULONG references_ = 1;
};

RecordingFactory<RecordingService> Factory;

// InputArea's label, "字符串" and the full-width colon, the way the window shows it.
const std::wstring InputLabelShown = L"\u5B57\u7B26\u4E32\uFF1A";

TEST(AccessibleNamesTest, InputAreaIsNamedByItsLabelUntilTheWindowGoes) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    DWORD registration = 0;
    ASSERT_EQ(CoRegisterClassObject(AnnotationServiceClass, &Factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &registration),
              S_OK);
    PreparePlatform(0, nullptr);
    ASSERT_TRUE(BuildMainWindow());
    const HWND window = MainWindowHandle();
    const HWND inputArea = GetDlgItem(window, 0);
    ASSERT_NE(inputArea, nullptr);

    // HashField and ReferenceField come right after their labels: the system names them itself.
    ASSERT_EQ(Recorded.calls.size(), 1u);
    const Call& named = Recorded.calls[0];
    EXPECT_EQ(named.what, "set name");
    EXPECT_EQ(named.window, inputArea);
    EXPECT_EQ(named.object, static_cast<DWORD>(OBJID_CLIENT));
    EXPECT_EQ(named.child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_EQ(named.text, InputLabelShown);
    EXPECT_EQ(Recorded.alive, 1);

    DestroyMainWindow();
    ASSERT_EQ(Recorded.calls.size(), 2u);
    EXPECT_EQ(Recorded.calls[1].what, "clear name");
    EXPECT_EQ(Recorded.calls[1].window, inputArea);
    EXPECT_EQ(Recorded.calls[1].object, static_cast<DWORD>(OBJID_CLIENT));
    EXPECT_EQ(Recorded.calls[1].child, static_cast<DWORD>(CHILDID_SELF));
    EXPECT_EQ(Recorded.alive, 0) << "the service is released at shutdown";

    CoRevokeClassObject(registration);
    CoUninitialize();
}

} // namespace
