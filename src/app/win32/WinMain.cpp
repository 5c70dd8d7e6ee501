#include <windows.h>

#include "app/win32/SchedulerApp.h"

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*arguments*/, int showCommand) {
    quillmere::win32::CSchedulerApp app(GetCommandLineA());
    if (!app.Startup(showCommand))
        return app.HandOffStatus();
    return app.Run();
}
