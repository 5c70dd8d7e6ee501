#include "platform/windows/Win32ScreenSaver.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstring>

#include "engine/BrowserClasses.h"
#include "platform/windows/MachineCalls.h"

namespace quillmere {
namespace {

constexpr DWORD kScreenSaverPathBytes = 264;

BOOL CALLBACK CloseVisibleWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window))
        CurrentMachineCalls().postMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

}  // namespace

RequestOutcome CWin32ScreenSaver::StartDefault() {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_CURRENT_USER, "Control Panel\\Desktop", &key) != ERROR_SUCCESS)
        return {};
    // One byte more than the value may fill, so a value stored without its terminating
    // zero still ends inside the buffer.
    char path[kScreenSaverPathBytes + 1] = {};
    DWORD size = kScreenSaverPathBytes;
    const LONG read = RegQueryValueExA(key, "SCRNSAVE.EXE", nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size);
    RegCloseKey(key);
    // An empty value is how the desktop settings say "none".
    if (read == ERROR_SUCCESS && path[0] != '\0')
        CurrentMachineCalls().shellExecuteA(nullptr, "Open", path, nullptr, nullptr, SW_SHOW);
    return {};
}

bool CWin32ScreenSaver::IsRunning(std::string& error) {
    error.clear();
    const MachineCalls& calls = CurrentMachineCalls();
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!calls.getVersionExA(&version)) {
        error = "Unable to get OS version!";
        return false;
    }
    if (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion < 5) {
        error = "ToolHelp API isn't support on NT versions prior to Windows 2000";
        return false;
    }
    const HANDLE snapshot = calls.createToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        error = "Unable to create snapshot!";
        return false;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = calls.process32First(snapshot, &entry); more; more = calls.process32Next(snapshot, &entry)) {
        const std::string name(entry.szExeFile, strnlen(entry.szExeFile, sizeof entry.szExeFile));
        if (IsScreenSaverProcessName(name)) {
            found = true;
            break;
        }
    }
    calls.closeSnapshot(snapshot);
    return found;
}

RequestOutcome CWin32ScreenSaver::Stop() {
    const MachineCalls& calls = CurrentMachineCalls();
    if (const HDESK desktop =
            calls.openDesktopA("Screen-saver", 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_WRITEOBJECTS)) {
        calls.enumDesktopWindows(desktop, &CloseVisibleWindow, 0);
        calls.closeDesktop(desktop);
        return {};
    }
    // With no foreground window the message would go to this thread's own queue.
    if (const HWND foreground = calls.getForegroundWindow())
        calls.postMessageA(foreground, WM_CLOSE, 0, 0);
    return {};
}

}  // namespace quillmere
