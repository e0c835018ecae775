#include "actions/FieldActions.h"

#include "HomePageAddress.h"
#include "actions/RequestOrder.h"
#include "ground/ControlTable.h"
#include "seam/WebAddress.h"
#include "seam/WindowSystem.h"

void ClearFields() {
    // Clearing supersedes every file digest still running: none of them writes into the window
    // again.
    AcceptRequest(NewRequest(), [] {
        SetControlText(InputArea, "");
        SetControlText(HashField, "");
        SetControlText(ReferenceField, "");
    });
}

void OpenHomePage() {
    OpenWebAddress(HomePageAddress);
}
