// Linked only into QuillmereRecorded.exe, the program's test build: before WinMain runs,
// every call that would act on the machine is replaced by a recorder, so the program can
// be driven end to end under Wine and nothing is ever shut down or suspended.
//
// Each call is appended, as one line "<call>\t<UTC FILETIME in 100 ns>", to the file
// that QUILLMERE_TEST_CALL_LOG names. QUILLMERE_TEST_CALL_ERROR, when set and not 0, is
// the error the acting calls fail with; otherwise they succeed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/windows/MachineCalls.h"

namespace {

std::string Variable(const char* name) {
    char value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

void Record(const std::string& call) {
    const std::string path = Variable("QUILLMERE_TEST_CALL_LOG");
    if (path.empty())
        return;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long stamp = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const std::string line = call + "\t" + std::to_string(stamp) + "\r\n";
    const HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

// The error the test chose for the acting calls; 0 for success.
DWORD ChosenError() {
    return static_cast<DWORD>(std::strtoul(Variable("QUILLMERE_TEST_CALL_ERROR").c_str(), nullptr, 10));
}

// Success, or the chosen error in GetLastError.
bool Answer() {
    const DWORD error = ChosenError();
    SetLastError(error);
    return error == 0;
}

const char* Bool(BOOL value) { return value ? "TRUE" : "FALSE"; }

std::string Hex(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", value);
    return text;
}

BOOL WINAPI RecordAdjustTokenPrivileges(HANDLE, BOOL disableAll, PTOKEN_PRIVILEGES newState, DWORD, PTOKEN_PRIVILEGES,
                                        PDWORD) {
    const DWORD attributes = newState && newState->PrivilegeCount > 0 ? newState->Privileges[0].Attributes : 0;
    Record(std::string("AdjustTokenPrivileges(") + Bool(disableAll) + ", " + Hex(attributes) + ")");
    // The privilege step always succeeds: the refusal under test is the machine's.
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL WINAPI RecordExitWindowsEx(UINT flags, DWORD reason) {
    Record("ExitWindowsEx(" + Hex(flags) + ", " + Hex(reason) + ")");
    return Answer() ? TRUE : FALSE;
}

BOOLEAN WINAPI RecordSetSuspendState(BOOLEAN hibernate, BOOLEAN forceCritical, BOOLEAN disableWakeEvent) {
    Record(std::string("SetSuspendState(") + Bool(hibernate) + ", " + Bool(forceCritical) + ", " +
           Bool(disableWakeEvent) + ")");
    return Answer() ? TRUE : FALSE;
}

quillmere::MachineCalls::SetSuspendStateFn BindRecordedSetSuspendState() { return &RecordSetSuspendState; }

BOOL WINAPI RecordSetSystemPowerState(BOOL suspend, BOOL force) {
    Record(std::string("SetSystemPowerState(") + Bool(suspend) + ", " + Bool(force) + ")");
    return Answer() ? TRUE : FALSE;
}

DWORD WINAPI RecordRasHangUp(HANDLE connection) {
    Record("RasHangUpA(" + Hex(reinterpret_cast<unsigned long long>(connection)) + ")");
    return Answer() ? ERROR_SUCCESS : ChosenError();
}

// The timers are numbers of the recorder's own: no timer of the system is ever armed.
HANDLE WINAPI RecordCreateWaitableTimerA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, LPCSTR name) {
    static UINT_PTR next = 0x100;
    Record(std::string("CreateWaitableTimerA(") + (attributes ? "attributes" : "NULL") + ", " + Bool(manualReset) +
           ", " + (name ? name : "NULL") + ")");
    return reinterpret_cast<HANDLE>(next++);
}

// The due time as the FILETIME count it is, so a test can compare it with its clock.
BOOL WINAPI RecordSetWaitableTimer(HANDLE, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE, LPVOID,
                                   BOOL resume) {
    Record("SetWaitableTimer(" + std::to_string(due ? due->QuadPart : 0) + ", " + std::to_string(period) + ", " +
           Bool(resume) + ")");
    return Answer() ? TRUE : FALSE;
}

BOOL WINAPI RecordCancelWaitableTimer(HANDLE) {
    Record("CancelWaitableTimer");
    return TRUE;
}

BOOL WINAPI RecordCloseTimer(HANDLE) {
    Record("CloseHandle");
    return TRUE;
}

// The window by its class, as the test sees it: "Quillmere" for the main window.
std::string WindowText(HWND window) {
    char title[64] = {};
    char className[256] = {};
    GetWindowTextA(window, title, sizeof title);
    GetClassNameA(window, className, sizeof className);
    return std::string(className) + " \"" + title + "\"";
}

// The requests to windows (WM_CLOSE to other programs, the monitor's WM_SYSCOMMAND) are
// recorded and never delivered.
BOOL WINAPI RecordPostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Record("PostMessageA(" + WindowText(window) + ", " + Hex(message) + ", " + Hex(wParam) + ", " +
           std::to_string(static_cast<long long>(lParam)) + ")");
    return TRUE;
}

HINSTANCE WINAPI RecordShellExecuteA(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, INT show) {
    Record(std::string("ShellExecuteA(") + (verb ? verb : "NULL") + ", " + (file ? file : "NULL") + ", " +
           (parameters ? parameters : "NULL") + ", " + std::to_string(show) + ")");
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

// The Control Panel's pages: the command line, never run.
UINT WINAPI RecordWinExec(LPCSTR commandLine, UINT show) {
    Record(std::string("WinExec(") + (commandLine ? commandLine : "NULL") + ", " + std::to_string(show) + ")");
    // Above 31: started.
    return 33;
}

// Only the options that change something; the buffer is not read.
BOOL WINAPI RecordInternetSetOptionA(LPVOID, DWORD option, LPVOID, DWORD) {
    Record("InternetSetOptionA(" + std::to_string(option) + ")");
    return Answer() ? TRUE : FALSE;
}

// Runs during static initialisation, before WinMain and so before any request.
struct RecordersInstaller {
    RecordersInstaller() {
        quillmere::MachineCalls recorders;
        recorders.adjustTokenPrivileges = &RecordAdjustTokenPrivileges;
        recorders.exitWindowsEx = &RecordExitWindowsEx;
        recorders.bindSetSuspendState = &BindRecordedSetSuspendState;
        recorders.setSystemPowerState = &RecordSetSystemPowerState;
        recorders.rasHangUp = &RecordRasHangUp;
        recorders.createWaitableTimerA = &RecordCreateWaitableTimerA;
        recorders.setWaitableTimer = &RecordSetWaitableTimer;
        recorders.cancelWaitableTimer = &RecordCancelWaitableTimer;
        recorders.closeTimer = &RecordCloseTimer;
        recorders.postMessageA = &RecordPostMessageA;
        recorders.shellExecuteA = &RecordShellExecuteA;
        recorders.winExec = &RecordWinExec;
        recorders.internetSetOptionA = &RecordInternetSetOptionA;
        // Reading acts on nothing: the real calls stay.
        const quillmere::MachineCalls& real = quillmere::RealMachineCalls();
        recorders.getSystemPowerStatus = real.getSystemPowerStatus;
        recorders.getVersionExA = real.getVersionExA;
        recorders.createToolhelp32Snapshot = real.createToolhelp32Snapshot;
        recorders.process32First = real.process32First;
        recorders.process32Next = real.process32Next;
        recorders.closeSnapshot = real.closeSnapshot;
        recorders.openDesktopA = real.openDesktopA;
        recorders.enumDesktopWindows = real.enumDesktopWindows;
        recorders.closeDesktop = real.closeDesktop;
        recorders.getForegroundWindow = real.getForegroundWindow;
        recorders.internetQueryOptionA = real.internetQueryOptionA;
        recorders.rasEnumConnectionsA = real.rasEnumConnectionsA;
        recorders.rasGetConnectStatusA = real.rasGetConnectStatusA;
        quillmere::SetMachineCalls(recorders);
    }
} installer;

}  // namespace
