#include "actions/FieldActions.h"

#include "HomePageAddress.h"
#include "ground/ControlTable.h"
#include "seam/WebAddress.h"
#include "seam/WindowSystem.h"

void ClearFields() {
    SetControlText(InputArea, "");
    SetControlText(HashField, "");
    SetControlText(ReferenceField, "");
}

void OpenHomePage() {
    OpenWebAddress(HomePageAddress);
}
