// The names the Win32 window gives its fields through the system's annotation service, seen
// through a recording service registered in place of oleacc's (Wine's keeps no name it is given).
// The whole window layer is built and taken down as the program does.

#include "platform/win32/Win32Window.h"
#include "seam/WindowSystem.h"
#include "tests/win32/PreparedLayer.h"
#include "tests/win32/RecordingFactory.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Every call the program makes on the service, with the window it names.
struct Call {
    // Kind of call, with the property named for a set or clear (e.g. "set name"), or the
    // unexpected method's name when the call went through Other.
    std::string what;
    // Window, object and child as the program passed them; Other records them as null and zero.
    HWND window;
    DWORD object;
    DWORD child;
    std::wstring text;
    LONG value = 0; // of a property set as a number
    // The defaulted comparison checks every field, text and value included, so an expected Call
    // must match each one exactly.
    bool operator==(const Call&) const = default;
};
// Lets gtest print Calls in failure messages; each wide character is converted to a single char,
// so only ASCII text prints as itself.
void PrintTo(const Call& call, std::ostream* out) {
    *out << call.what << " on " << call.window << " (" << call.object << ", " << call.child << ") "
         << std::string(call.text.begin(), call.text.end()) << " " << call.value;
}
struct Recording {
    std::vector<Call> calls;
    // Rises in the service's constructor and falls on its final Release, so the tests can check
    // that the program let its service go.
    int alive = 0; // services made and not yet released
};
// Global because COM makes the service through the factory, out of the test's reach; TearDown
// resets it between tests.
Recording Recorded;

// As the Windows SDK's oleacc.h publishes them, spelled here so that a wrong definition the
// program links shows.
constexpr GUID AnnotationServiceClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
// The interface QueryInterface answers to, besides IUnknown.
constexpr GUID AnnotationServiceInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID NameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};

// Only the name property is told apart; any other GUID shows as "another property".
std::string PropertyName(const MSAAPROPID& property) {
    return IsEqualGUID(property, NameProperty) ? "name" : "another property";
}

class RecordingService final : public IAccPropServices {
  public:
    // A new service starts with one reference, held by whatever made it.
    RecordingService() { ++Recorded.alive; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        // Both interfaces get the same pointer, and each success adds a reference the caller must
        // release.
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
            // Counted down before the delete, so alive reaches 0 exactly when the last reference
            // goes.
            --Recorded.alive;
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child,
                                             MSAAPROPID property, LPCWSTR text) override {
        // The text is copied into the Call, so the caller's buffer may change after this returns.
        Recorded.calls.push_back({"set " + PropertyName(property), window, object, child, text});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD object, DWORD child,
                                             const MSAAPROPID* properties, int count) override {
        // One word per property cleared: clearing just the name records "clear name", as the first
        // test expects.
        std::string what = "clear";
        for (int i = 0; i < count; ++i) {
            what.push_back(' ');
            what += PropertyName(properties[i]);
        }
        Recorded.calls.push_back({what, window, object, child, {}, 0});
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
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND window, DWORD object, DWORD child,
                                          MSAAPROPID property, VARIANT value) override {
        // Only a number is recorded as a set; any other variant type lands in the list as an
        // unexpected call.
        if (value.vt != VT_I4)
            return Other("SetHwndProp of no number");
        Recorded.calls.push_back(
            {"set " + PropertyName(property), window, object, child, {}, value.lVal});
        return S_OK;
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
    // Records the method's name with no window and refuses it, so any such call makes the test's
    // list differ from the expected one.
    static HRESULT Other(const char* what) {
        Recorded.calls.push_back({what, nullptr, 0, 0, {}, 0});
        return E_NOTIMPL;
    }
    ULONG references_ = 1;
};

RecordingFactory<RecordingService> Factory;

// A system without the annotation service: what is made in its place answers to nothing.
class NoService final : public IUnknown {
  public:
    // Refuses every interface, IUnknown included, so the program cannot get the service from it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // No count is kept: the first Release deletes the object.
    ULONG STDMETHODCALLTYPE Release() override {
        delete this;
        return 0;
    }
};
RecordingFactory<NoService> Refusing;

// InputArea's label, "字符串" and the full-width colon, the way the window shows it.
const std::wstring InputLabelShown = L"\u5B57\u7B26\u4E32\uFF1A";

class AccessibleNames : public testing::Test {
  protected:
    // COM must be initialised on this thread before a class can be registered or the window can
    // make its service.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void Register(IClassFactory& factory) {
        // Puts the factory in place of the system's service class for this process; an assertion
        // here ends only this helper, not the test.
        ASSERT_EQ(CoRegisterClassObject(AnnotationServiceClass, &factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &registration_),
                  S_OK);
    }
    void TearDown() override {
        // The window goes first, so the program releases its service while COM is still up and the
        // registration still stands.
        DestroyMainWindow();
        // Zero means Register never succeeded, so there is nothing to revoke.
        if (registration_ != 0)
            CoRevokeClassObject(registration_);
        CoUninitialize();
        Recorded = {};
    }

  private:
    DWORD registration_ = 0;
};

TEST_F(AccessibleNames, InputAreaNamedUntilTheWindowGoes) {
    // Registered before the window is built, so the service the window makes comes from this
    // factory.
    Register(Factory);
    PrepareLayerOnce();
    ASSERT_TRUE(BuildMainWindow());
    const HWND window = MainWindowHandle();
    // InputArea is the child with control id 0.
    const HWND inputArea = GetDlgItem(window, 0);
    ASSERT_NE(inputArea, nullptr);

    // HashField and ReferenceField come right after their labels: the system names them itself.
    const DWORD client = static_cast<DWORD>(OBJID_CLIENT);
    const DWORD self = static_cast<DWORD>(CHILDID_SELF);
    // Exactly one call while the window lives: InputArea's name on its own client object, nothing
    // for any other field.
    std::vector<Call> expected{{"set name", inputArea, client, self, InputLabelShown, 0}};
    EXPECT_EQ(Recorded.calls, expected);
    // One service is held for as long as the window lives.
    EXPECT_EQ(Recorded.alive, 1);

    DestroyMainWindow();
    // Destroying the window clears the name it set and nothing else.
    expected.push_back({"clear name", inputArea, client, self, {}, 0});
    EXPECT_EQ(Recorded.calls, expected);
    EXPECT_EQ(Recorded.alive, 0) << "the service is released at shutdown";
}

TEST_F(AccessibleNames, WithoutTheServiceTheWindowWorks) {
    // Creation succeeds but the object answers to no interface, so the program is left with no
    // annotation service.
    Register(Refusing);
    PrepareLayerOnce();
    ASSERT_TRUE(BuildMainWindow());
    // The text must go in and come back unchanged even though no name could be given.
    SetControlText(HashField, "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(GetControlText(HashField), "900150983CD24FB0D6963F7D28E17F72");
    DestroyMainWindow();
    // A null handle shows that the window was taken down completely.
    EXPECT_EQ(MainWindowHandle(), nullptr);
}

} // namespace
