#include "app/StartUp.h"

#include "app/Dispatch.h"
#include "ground/ControlTable.h"
#include "ground/Texts.h"
#include "seam/WindowSystem.h"

#include <cstdlib>

namespace {

[[noreturn]] void ShutDown() {
    // Nothing waits for workers: they end with the process.
    DestroyMainWindow();
    std::_Exit(0);
}

} // namespace

int RunProgram(int argc, char** argv) {
    PreparePlatform(argc, argv);
    if (!BuildMainWindow())
        return 1; // without a window no close request could ever come
    SelectOption(Md5Option);
    SetControlText(InputArea, InputHint);
    MakeMainWindowTopmost();
    AcceptFileDrops();

    for (;;) {
        const WindowEvent event = WaitEvent();
        DispatchEvent(event);
        if (event.kind == EventKind::CloseRequest)
            break;
    }
    ShutDown();
}
