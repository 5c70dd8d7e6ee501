// CWin32ScreenSaver over a scripted system: the process list it looks through, the version
// check before it, the two ways Stop closes a screen saver (its desktop's visible windows,
// else the foreground window) through the real engine, and the file StartDefault hands to
// the shell from the user's desktop settings in the registry.

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"

#include "platform/windows/MachineCalls.h"
#include "platform/windows/Win32ScreenSaver.h"

#include <tlhelp32.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "OwnWindows.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

// What the scripted calls answer, and what they were asked, in order.
struct SystemScript {
    bool versionRead = true;
    DWORD platform = VER_PLATFORM_WIN32_NT;
    DWORD major = 10;
    bool snapshotTaken = true;
    Strings processes;
    std::size_t nextProcess = 0;
    bool desktopOpens = false;
    std::vector<HWND> desktopWindows;
    HWND foreground = nullptr;
    Strings calls;
};
SystemScript* g_system = nullptr;

const HANDLE kSnapshot = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(0x5A));
const HDESK kDesktop = reinterpret_cast<HDESK>(static_cast<UINT_PTR>(0x5D));

BOOL WINAPI ScriptedGetVersion(LPOSVERSIONINFOA version) {
    g_system->calls.push_back("GetVersionExA " + std::to_string(version->dwOSVersionInfoSize));
    if (!g_system->versionRead)
        return FALSE;
    version->dwPlatformId = g_system->platform;
    version->dwMajorVersion = g_system->major;
    return TRUE;
}

HANDLE WINAPI ScriptedSnapshot(DWORD flags, DWORD process) {
    g_system->calls.push_back("snapshot " + std::to_string(flags) + " " + std::to_string(process));
    g_system->nextProcess = 0;
    return g_system->snapshotTaken ? kSnapshot : INVALID_HANDLE_VALUE;
}

BOOL WINAPI ScriptedProcess(HANDLE snapshot, PROCESSENTRY32* entry) {
    if (snapshot != kSnapshot || entry->dwSize != sizeof(PROCESSENTRY32)) {
        g_system->calls.push_back("process: wrong arguments");
        return FALSE;
    }
    if (g_system->nextProcess >= g_system->processes.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const std::string& name = g_system->processes[g_system->nextProcess++];
    g_system->calls.push_back("process " + name);
    // Whatever the previous entry left, as the system's list would.
    std::memset(entry->szExeFile, 'x', sizeof entry->szExeFile);
    std::strcpy(entry->szExeFile, name.c_str());
    return TRUE;
}

BOOL WINAPI ScriptedCloseSnapshot(HANDLE snapshot) {
    g_system->calls.push_back(snapshot == kSnapshot ? "close snapshot" : "close: wrong handle");
    return TRUE;
}

HDESK WINAPI ScriptedOpenDesktop(LPCSTR name, DWORD flags, BOOL inherit, ACCESS_MASK access) {
    char text[96];
    std::snprintf(text, sizeof text, "open desktop %s %lu %d 0x%lX", name, static_cast<unsigned long>(flags), inherit,
                  static_cast<unsigned long>(access));
    g_system->calls.push_back(text);
    return g_system->desktopOpens ? kDesktop : nullptr;
}

BOOL WINAPI ScriptedEnumDesktop(HDESK desktop, WNDENUMPROC visit, LPARAM data) {
    g_system->calls.push_back(desktop == kDesktop ? "enumerate desktop" : "enumerate: wrong desktop");
    for (const HWND window : g_system->desktopWindows) {
        if (!visit(window, data))
            break;
    }
    return TRUE;
}

BOOL WINAPI ScriptedCloseDesktop(HDESK desktop) {
    g_system->calls.push_back(desktop == kDesktop ? "close desktop" : "close: wrong desktop");
    return TRUE;
}

HWND WINAPI ScriptedForeground() {
    g_system->calls.push_back("foreground");
    return g_system->foreground;
}

HINSTANCE WINAPI RecordShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show) {
    g_system->calls.push_back(std::string("ShellExecuteA ") + (owner ? "owner " : "") + verb + " " + file +
                              (parameters ? " parameters" : "") + (folder ? " folder" : "") +
                              (show == SW_SHOW ? " SW_SHOW" : " other show"));
    return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(33));
}

struct Win32ScreenSaverTest : ::testing::Test, FakeServices {
    Win32ScreenSaverTest() {
        g_system = &script;
        MachineCalls calls = CurrentMachineCalls();
        calls.getVersionExA = &ScriptedGetVersion;
        calls.createToolhelp32Snapshot = &ScriptedSnapshot;
        calls.process32First = &ScriptedProcess;
        calls.process32Next = &ScriptedProcess;
        calls.closeSnapshot = &ScriptedCloseSnapshot;
        calls.openDesktopA = &ScriptedOpenDesktop;
        calls.enumDesktopWindows = &ScriptedEnumDesktop;
        calls.closeDesktop = &ScriptedCloseDesktop;
        calls.getForegroundWindow = &ScriptedForeground;
        calls.postMessageA = &OwnWindows::PostMessageToOwn;
        calls.shellExecuteA = &RecordShellExecute;
        previous_ = SetMachineCalls(calls);
    }
    ~Win32ScreenSaverTest() override {
        SetMachineCalls(previous_);
        g_system = nullptr;
    }

    SystemScript script;
    CWin32ScreenSaver saver;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, wakeTimers, actions.windows,
                                         saver, actions.proxy, actions.dialUp, launchers}};

private:
    MachineCalls previous_;
};

const std::string kVersion = "GetVersionExA " + std::to_string(sizeof(OSVERSIONINFOA));
const std::string kSnapshotCall = "snapshot " + std::to_string(TH32CS_SNAPPROCESS) + " 0";

TEST_F(Win32ScreenSaverTest, AScreenSaverIsAProcessWhoseFileNameEndsInScr) {
    struct Case {
        Strings processes;
        bool running;
        std::size_t examined;  // the walk stops at the first screen saver
    };
    const std::vector<Case> cases = {
        {{"[System Process]", "SSTEXT3D.SCR", "Bubbles.scr"}, true, 2},
        {{"ssbezier.Scr", "explorer.exe"}, true, 1},
        {{"explorer.exe", "scr", "saver.scr.exe", "ribbons.scrx"}, false, 4},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        script.processes = c.processes;
        script.calls.clear();
        std::string error = "stale";
        EXPECT_EQ(saver.IsRunning(error), c.running) << c.processes.size();
        EXPECT_EQ(error, "");
        Strings expected = {kVersion, kSnapshotCall};
        for (std::size_t i = 0; i < c.examined; ++i)
            expected.push_back("process " + c.processes[i]);
        expected.push_back("close snapshot");
        EXPECT_EQ(script.calls, expected);
    }
}

TEST_F(Win32ScreenSaverTest, WhereTheProcessListCannotBeHadTheReasonIsGiven) {
    struct Case {
        bool versionRead;
        DWORD platform;
        DWORD major;
        bool snapshotTaken;
        std::string error;
    };
    const std::vector<Case> cases = {
        {false, VER_PLATFORM_WIN32_NT, 10, true, "Unable to get OS version!"},
        {true, VER_PLATFORM_WIN32_NT, 4, true, "ToolHelp API isn't support on NT versions prior to Windows 2000"},
        {true, VER_PLATFORM_WIN32_NT, 5, false, "Unable to create snapshot!"},
        // The Windows 95 family has the process list.
        {true, VER_PLATFORM_WIN32_WINDOWS, 4, true, ""},
    };
    script.processes = {"SSTEXT3D.SCR"};
    for (const Case& c : cases) {
        script.versionRead = c.versionRead;
        script.platform = c.platform;
        script.major = c.major;
        script.snapshotTaken = c.snapshotTaken;
        std::string error;
        EXPECT_EQ(saver.IsRunning(error), c.error.empty()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(Win32ScreenSaverTest, StopClosesTheScreenSaversVisibleWindowsOrElseTheForegroundWindow) {
    OwnWindows own;
    const HWND shown = own.Create("QuillmereTestSaver", "shown", true);
    const HWND hidden = own.Create("QuillmereTestSaver", "hidden");
    const HWND foreground = own.Create("QuillmereTestSaver", "foreground", true);
    const std::string open = "open desktop Screen-saver 0 0 0x81";
    struct Case {
        std::string name;
        bool running;
        bool desktopOpens;
        HWND foreground;
        Strings calls;
        Strings posts;
    };
    const std::vector<Case> cases = {
        {"its desktop", true, true, foreground, {open, "enumerate desktop", "close desktop"}, {"WM_CLOSE shown 0x0 0"}},
        {"no desktop", true, false, foreground, {open, "foreground"}, {"WM_CLOSE foreground 0x0 0"}},
        {"no desktop, no foreground", true, false, nullptr, {open, "foreground"}, {}},
        {"none running", false, true, foreground, {}, {}},
    };
    script.desktopWindows = {hidden, shown};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.processes = c.running ? Strings{"explorer.exe", "SSTEXT3D.SCR"} : Strings{"explorer.exe"};
        script.desktopOpens = c.desktopOpens;
        script.foreground = c.foreground;
        script.calls.clear();
        const std::size_t postsBefore = own.Posts().size();
        engine.RunAction(action::StopScreenSaver);
        // The process list always comes first.
        Strings calls = {kVersion, kSnapshotCall, "process explorer.exe"};
        if (c.running)
            calls.push_back("process SSTEXT3D.SCR");
        calls.push_back("close snapshot");
        calls.insert(calls.end(), c.calls.begin(), c.calls.end());
        EXPECT_EQ(script.calls, calls);
        const Strings posts = own.PostTexts();
        EXPECT_EQ(Strings(posts.begin() + static_cast<std::ptrdiff_t>(postsBefore), posts.end()), c.posts);
    }
    EXPECT_TRUE(engine.events.empty()) << "no confirmation, no message";
}

TEST_F(Win32ScreenSaverTest, StopSaysWhyItCannotTellAndClosesNothing) {
    script.major = 4;
    script.processes = {"SSTEXT3D.SCR"};
    engine.RunAction(action::StopScreenSaver);
    EXPECT_EQ(engine.events, Strings{"message Quillmere " + std::to_string(mb::kOk | mb::kIconWarning) +
                                     " ToolHelp API isn't support on NT versions prior to Windows 2000"});
    EXPECT_EQ(script.calls, Strings{kVersion});
    EXPECT_TRUE(TempFolder::Read(settings.GetLogFilePath()).empty()) << "the application's box logs nothing";
}

// The user's desktop settings in the test's Wine prefix, put back as they were.
class DesktopSettings {
public:
    DesktopSettings() {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr);
        char value[1024] = {};
        DWORD size = sizeof value - 1;
        if (RegQueryValueExA(key_, kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS)
            saved_ = std::string(value);
    }
    ~DesktopSettings() {
        Set(saved_);
        RegCloseKey(key_);
    }
    DesktopSettings(const DesktopSettings&) = delete;
    DesktopSettings& operator=(const DesktopSettings&) = delete;

    void Set(const std::optional<std::string>& screenSaver) {
        if (!screenSaver) {
            RegDeleteValueA(key_, kValue);
            return;
        }
        RegSetValueExA(key_, kValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(screenSaver->c_str()),
                       static_cast<DWORD>(screenSaver->size() + 1));
    }

private:
    static constexpr const char* kValue = "SCRNSAVE.EXE";
    HKEY key_ = nullptr;
    std::optional<std::string> saved_;
};

TEST_F(Win32ScreenSaverTest, StartHandsTheUsersScreenSaverToTheShellAndNothingWhenThereIsNone) {
    const std::string path = "C:\\windows\\system32\\Quillmere Test Saver.scr";
    // Longest that fits the 264 bytes with its terminating zero.
    const std::string longest = "C:\\" + std::string(260, 's');
    DesktopSettings desktopSettings;
    const std::vector<std::pair<std::optional<std::string>, Strings>> cases = {
        {path, {"ShellExecuteA Open " + path + " SW_SHOW"}},
        {longest, {"ShellExecuteA Open " + longest + " SW_SHOW"}},
        {longest + "s", {}},
        {std::string(), {}},
        {std::nullopt, {}},
    };
    for (const auto& [screenSaver, calls] : cases) {
        desktopSettings.Set(screenSaver);
        script.calls.clear();
        engine.RunAction(action::StartScreenSaver);
        EXPECT_EQ(script.calls, calls) << screenSaver.value_or("(none)");
    }
    EXPECT_TRUE(engine.events.empty());
}

}  // namespace
