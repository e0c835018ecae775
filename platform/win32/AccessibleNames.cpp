#include "platform/win32/AccessibleNames.h"

#include "platform/win32/Win32Window.h"

#include <oleacc.h>

#include <memory>
#include <vector>

namespace {

struct ServiceRelease {
    void operator()(IAccPropServices* service) const { service->Release(); }
};

// UI thread only: the service and the controls it names, until ClearFieldNames.
std::unique_ptr<IAccPropServices, ServiceRelease> Service;
std::vector<HWND> Annotated;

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

} // namespace

void AnnotateFieldNames() {
    for (const FieldLabel& pair : FieldLabels) {
        const HWND field = ControlHandle(pair.field);
        const HWND label = ControlHandle(pair.label);
        if (field == nullptr || label == nullptr || LabelComesFirst(field, label))
            continue;
        IAccPropServices* service = AnnotationService();
        if (service == nullptr)
            return;
        const std::wstring name =
            WideFromCp936(ControlTable[static_cast<std::size_t>(pair.label)].text);
        if (SUCCEEDED(service->SetHwndPropStr(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                              PROPID_ACC_NAME, name.c_str())))
            Annotated.push_back(field);
    }
}

void ClearFieldNames() {
    if (Service) {
        for (const HWND field : Annotated)
            Service->ClearHwndProps(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                    &PROPID_ACC_NAME, 1);
    }
    Annotated.clear();
    Service.reset();
}
