#include "platform/windows/Win32WindowSystem.h"

#include "platform/windows/MachineCalls.h"
#include "platform/windows/ThreadMessages.h"

namespace quillmere {
namespace {

BOOL CALLBACK AddWindow(HWND window, LPARAM data) {
    char className[512] = {};
    const int length = GetClassNameA(window, className, sizeof className);
    IWindowSystem::Window found;
    found.id = CWin32WindowSystem::Id(window);
    if (length > 0)
        found.classNames.emplace_back(className, static_cast<std::size_t>(length));
    found.owned = GetParent(window) != nullptr;
    reinterpret_cast<std::vector<IWindowSystem::Window>*>(data)->push_back(std::move(found));
    return TRUE;
}

}  // namespace

std::vector<IWindowSystem::Window> CWin32WindowSystem::TopLevelWindows() {
    std::vector<Window> windows;
    EnumWindows(&AddWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

void CWin32WindowSystem::RequestClose(WindowId window) {
    CurrentMachineCalls().postMessageA(Handle(window), WM_CLOSE, 0, 0);
}

unsigned CWin32WindowSystem::SetMonitorPower(bool on) {
    // The main window's default handling passes the request on; nothing comes back.
    if (mainWindow_)
        CurrentMachineCalls().postMessageA(mainWindow_, WM_SYSCOMMAND, SC_MONITORPOWER, on ? -1 : 2);
    return 0;
}

void CWin32WindowSystem::Pause(int milliseconds) {
    if (milliseconds > 0)
        CThreadMessages::ServeFor(static_cast<DWORD>(milliseconds));
}

}  // namespace quillmere
