#include "platform/win32/AccessibleNames.h"

#include "platform/win32/Win32Window.h"

#include <oleacc.h>

#include <memory>
#include <vector>

namespace {

// UI Automation's LiveSetting property and its value Polite, from UIAutomationClient.h of the
// Windows SDK; mingw-w64 has neither.
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG Polite = 1;
// EVENT_OBJECT_LIVEREGIONCHANGED of Windows 8; Windows 7 passes it on to nobody.
constexpr DWORD LiveRegionChanged = 0x8019;

struct ServiceRelease {
    void operator()(IAccPropServices* service) const { service->Release(); }
};

struct Annotation {
    HWND control;
    MSAAPROPID property;
};

// UI thread only: the service and what it was given, until ClearFieldAnnotations.
std::unique_ptr<IAccPropServices, ServiceRelease> Service;
std::vector<Annotation> Annotated;
HWND LiveRegion = nullptr;

// What the system takes for a field's label: the static window just before it.
bool LabelComesFirst(HWND field, HWND label) {
    return GetWindow(field, GW_HWNDPREV) == label;
}

IAccPropServices* AnnotationService() {
    if (!Service) {
        IAccPropServices* service = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&service))))
            return nullptr;
        Service.reset(service);
    }
    return Service.get();
}

void AnnotateFieldNames(IAccPropServices& service) {
    for (const FieldLabel& pair : FieldLabels) {
        const HWND field = ControlHandle(pair.field);
        const HWND label = ControlHandle(pair.label);
        if (field == nullptr || label == nullptr || LabelComesFirst(field, label))
            continue;
        const std::wstring name =
            WideFromCp936(ControlTable[static_cast<std::size_t>(pair.label)].text);
        if (SUCCEEDED(service.SetHwndPropStr(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                             PROPID_ACC_NAME, name.c_str())))
            Annotated.push_back({field, PROPID_ACC_NAME});
    }
}

void MakeLiveRegion(IAccPropServices& service, HWND control) {
    if (control == nullptr)
        return;
    VARIANT setting{};
    setting.vt = VT_I4;
    setting.lVal = Polite;
    if (SUCCEEDED(service.SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      LiveSettingProperty, setting))) {
        Annotated.push_back({control, LiveSettingProperty});
        LiveRegion = control;
    }
}

} // namespace

void AnnotateFields() {
    IAccPropServices* service = AnnotationService();
    if (service == nullptr)
        return;
    AnnotateFieldNames(*service);
    MakeLiveRegion(*service, ControlHandle(HashField));
}

void AnnounceLiveText(HWND control) {
    if (control != nullptr && control == LiveRegion)
        NotifyWinEvent(LiveRegionChanged, control, OBJID_CLIENT, CHILDID_SELF);
}

void ClearFieldAnnotations() {
    if (Service) {
        for (const Annotation& annotation : Annotated)
            Service->ClearHwndProps(annotation.control, static_cast<DWORD>(OBJID_CLIENT),
                                    CHILDID_SELF, &annotation.property, 1);
    }
    Annotated.clear();
    LiveRegion = nullptr;
    Service.reset();
}
