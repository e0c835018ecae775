/*
 * Gives fields whose label comes after them an accessible name through the system's annotation
 * service. AnnotateFields creates the service on first use, then sets each such field's name to
 * its label's text and records every property it set. ClearFieldAnnotations clears exactly those
 * recorded properties and releases the service. Both share this file's state and run on the UI
 * thread.
 */
#include "platform/win32/AccessibleNames.h"

#include "platform/win32/Win32Window.h"

#include <oleacc.h>

#include <memory>
#include <vector>

namespace {

struct ServiceRelease {
    void operator()(IAccPropServices* service) const { service->Release(); }
};

struct Annotation {
    HWND control;
    MSAAPROPID property;
};

// UI thread only: the service and what it was given, until ClearFieldAnnotations.
std::unique_ptr<IAccPropServices, ServiceRelease> Service;
// Holds only properties whose set call succeeded, so clearing touches nothing that was never set.
std::vector<Annotation> Annotated;

// What the system takes for a field's label: the static window just before it.
bool LabelComesFirst(HWND field, HWND label) {
    return GetWindow(field, GW_HWNDPREV) == label;
}

// Created on first call and kept until ClearFieldAnnotations; a failed creation returns nullptr
// and is tried again on the next call.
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
        // Skips pairs where either control was not made, and pairs the system already names by
        // itself because the label comes just before the field.
        if (field == nullptr || label == nullptr || LabelComesFirst(field, label))
            continue;
        const std::wstring name =
            WideFromCp936(ControlTable[static_cast<std::size_t>(pair.label)].text);
        if (SUCCEEDED(service.SetHwndPropStr(field, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                             PROPID_ACC_NAME, name.c_str())))
            Annotated.push_back({field, PROPID_ACC_NAME});
    }
}

} // namespace

void AnnotateFields() {
    IAccPropServices* service = AnnotationService();
    if (service == nullptr)
        return;
    AnnotateFieldNames(*service);
}

void ClearFieldAnnotations() {
    if (Service) {
        for (const Annotation& annotation : Annotated)
            Service->ClearHwndProps(annotation.control, static_cast<DWORD>(OBJID_CLIENT),
                                    CHILDID_SELF, &annotation.property, 1);
    }
    Annotated.clear();
    // Released after clearing, so the next AnnotateFields creates a fresh service.
    Service.reset();
}
