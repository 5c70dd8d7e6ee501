// The Control Panel pages and System Information over recorded program starts: the
// version that enables the pages, each page's command line, and where the System
// Information program is looked for in the machine's registry (written for real in
// Wine's prefix and put back afterwards).

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "accessories/SystemLaunchers.h"

#include "MachineRegistry.h"
#include "platform/windows/MachineCalls.h"
#include "platform/windows/WindowsSystemSettings.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;
using Launch = ISystemSettings::Launch;

namespace {

struct Script {
    bool versionReadable = true;
    OsVersion version;
    INT_PTR shellAnswer = 33;
    Strings calls;
};

Script* g_script = nullptr;

BOOL WINAPI ScriptedGetVersion(LPOSVERSIONINFOA info) {
    g_script->calls.push_back("GetVersionExA " + std::to_string(info->dwOSVersionInfoSize));
    if (!g_script->versionReadable)
        return FALSE;
    info->dwPlatformId = g_script->version.platformId;
    info->dwMajorVersion = g_script->version.major;
    info->dwMinorVersion = g_script->version.minor;
    info->dwBuildNumber = g_script->version.build;
    return TRUE;
}

UINT WINAPI RecordWinExec(LPCSTR commandLine, UINT show) {
    g_script->calls.push_back(std::string("WinExec ") + commandLine + (show == SW_SHOWNORMAL ? " SW_SHOWNORMAL" : ""));
    return 33;
}

HINSTANCE WINAPI RecordShellExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR folder, INT show) {
    g_script->calls.push_back(std::string("ShellExecuteA ") + (owner ? "owner " : "") + verb + " " + file +
                              (parameters ? " parameters" : "") + (folder ? " folder" : "") +
                              (show == SW_SHOWNORMAL ? " SW_SHOWNORMAL" : " other show"));
    return reinterpret_cast<HINSTANCE>(g_script->shellAnswer);
}

struct WindowsSystemSettingsTest : ::testing::Test {
    WindowsSystemSettingsTest() {
        g_script = &script;
        MachineCalls calls = CurrentMachineCalls();
        calls.getVersionExA = &ScriptedGetVersion;
        calls.winExec = &RecordWinExec;
        calls.shellExecuteA = &RecordShellExecute;
        previous_ = SetMachineCalls(calls);
    }
    ~WindowsSystemSettingsTest() override {
        SetMachineCalls(previous_);
        g_script = nullptr;
    }

    Script script;
    CWindowsSystemSettings settings;

private:
    MachineCalls previous_;
};

const std::string kBasic = "GetVersionExA " + std::to_string(sizeof(OSVERSIONINFOA));
const std::string kExtended = "GetVersionExA " + std::to_string(sizeof(OSVERSIONINFOEXA));

TEST_F(WindowsSystemSettingsTest, ThePagesOpenFromWindows7On) {
    struct Case {
        const char* what;
        bool readable;
        OsVersion version;
        bool enabled;
        Strings calls;
    };
    const std::vector<Case> cases = {
        {"98 SE", true, {1, 4, 10, 2222}, false, {kBasic}},
        {"NT 4", true, {2, 4, 0, 1381}, false, {kBasic}},
        {"XP", true, {2, 5, 1, 2600}, false, {kBasic, kExtended}},
        {"Vista", true, {2, 6, 0, 6002}, true, {kBasic, kExtended}},
        {"7", true, {2, 6, 1, 7601}, true, {kBasic, kExtended}},
        {"10 and 11", true, {2, 10, 0, 22631}, true, {kBasic, kExtended}},
        {"CE", true, {3, 4, 0, 0}, true, {kBasic}},
        {"unreadable", false, {}, false, {kBasic}},
    };
    for (const Case& c : cases) {
        script.versionReadable = c.readable;
        script.version = c.version;
        for (const auto& [id, page] : CSystemLaunchers::PageCommands()) {
            script.calls.clear();
            EXPECT_EQ(settings.CanOpen(page), c.enabled) << c.what << " " << id;
            EXPECT_EQ(script.calls, c.calls) << c.what << " " << id;
        }
    }
}

TEST_F(WindowsSystemSettingsTest, EachPageRunsItsControlPanelCommandLine) {
    for (const auto& [id, page] : CSystemLaunchers::PageCommands())
        settings.Open(page);
    // The system folder's control.exe, never one found first beside the program.
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetSystemDirectoryA(folder, MAX_PATH), 0u);
    const std::string control = "WinExec \"" + std::string(folder) + "\\control.exe\" ";
    EXPECT_EQ(script.calls, (Strings{
                                control + "/name Microsoft.PowerOptions SW_SHOWNORMAL",
                                control + "/name Microsoft.System SW_SHOWNORMAL",
                                control + "/name Microsoft.AdministrativeTools SW_SHOWNORMAL",
                                control + "desk.cpl,screensaver,@screensaver SW_SHOWNORMAL",
                                control + "/name Microsoft.Personalization SW_SHOWNORMAL",
                                control + "desk.cpl,Settings,@Settings SW_SHOWNORMAL",
                                control + "/name Microsoft.Personalization /page pageWallpaper SW_SHOWNORMAL",
                            }));
}

TEST(WindowsSystemSettings, TheRealVersionOfWineHasThePages) {
    EXPECT_GE(CWindowsSystemSettings::ReadOsVersion().major, 6u);
    EXPECT_TRUE(CWindowsSystemSettings().CanOpen(SettingsPage::PowerOptions));
}

// A key of the machine's registry as it was before the test, put back when it ends.
class SavedKey {
public:
    explicit SavedKey(std::string path) : path_(std::move(path)) {
        HKEY key = nullptr;
        existed_ = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
        if (!existed_)
            return;
        RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys_, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr);
        for (DWORD index = 0;; ++index) {
            char name[16384];
            DWORD nameLength = sizeof name;
            DWORD type = 0;
            DWORD size = 0;
            if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
                break;
            std::string bytes(size, '\0');
            nameLength = sizeof name;
            if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()),
                              &size) == ERROR_SUCCESS)
                values_.push_back({std::string(name, nameLength), {type, bytes.substr(0, size)}});
        }
        RegCloseKey(key);
    }
    ~SavedKey() {
        DeleteMachineKey(path_);
        if (!existed_)
            return;
        CreateMachineKey(path_);
        for (const auto& [name, value] : values_)
            WriteMachineValue(path_, name, value);
    }

    // The test deletes and recreates the key: only one without subkeys.
    bool Removable() const { return subkeys_ == 0; }

private:
    std::string path_;
    bool existed_ = false;
    DWORD subkeys_ = 0;
    std::vector<std::pair<std::string, StoredValue>> values_;
};

const std::string kMsInfo = "Software\\Microsoft\\Shared Tools\\MSInfo";
const std::string kLocation = "Software\\Microsoft\\Shared Tools Location";

// The key absent, or present with the value (none when not set).
struct KeyState {
    bool present = false;
    std::optional<StoredValue> value;
};

void Put(const std::string& path, const char* name, const KeyState& state) {
    DeleteMachineKey(path);
    if (!state.present)
        return;
    ASSERT_TRUE(CreateMachineKey(path));
    if (state.value) {
        ASSERT_TRUE(WriteMachineValue(path, name, *state.value));
    }
}

std::string TempFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + "quillmere-msinfo-test";
}

TEST_F(WindowsSystemSettingsTest, SystemInformationIsTheProgramTheRegistryNames) {
    SavedKey savedMsInfo(kMsInfo);
    SavedKey savedLocation(kLocation);
    ASSERT_TRUE(savedMsInfo.Removable() && savedLocation.Removable());

    const std::string folder = TempFolder();
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string named = folder + "\\info.exe";
    const std::string standard = folder + "\\MSInfo32.exe";
    std::ofstream(named) << "x";
    std::ofstream(standard) << "x";
    char working[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, working);

    const KeyState none{false, std::nullopt};
    const KeyState noValue{true, std::nullopt};
    auto with = [](const StoredValue& value) { return KeyState{true, value}; };
    const KeyState inFolder = with(Text(folder));

    struct Case {
        const char* what;
        KeyState msInfo;
        KeyState location;
        INT_PTR shellAnswer;
        Launch expected;
        std::string path;
        bool workInFolder = false;
    };
    const std::vector<Case> cases = {
        {"the first key's path, unchanged", with(Text(named)), inFolder, 33, Launch::Started, named},
        {"the second key's folder", noValue, inFolder, 33, Launch::Started, standard},
        {"the folder with its backslash", none, with(Text(folder + "\\")), 33, Launch::Started, standard},
        {"a path that is not text", with({REG_BINARY, named + '\0'}), inFolder, 33, Launch::Started, standard},
        {"a path stored without its zero", with(TextWithoutZero(named)), inFolder, 33, Launch::Started, standard},
        {"neither key", none, none, 33, Launch::NotFound, ""},
        {"a path to no file", with(Text(folder + "\\missing.exe")), none, 33, Launch::NotFound,
         folder + "\\missing.exe"},
        {"no folder: the working folder is not looked in", noValue, noValue, 33, Launch::NotFound, "", true},
        {"an empty folder: the same", none, with(Text("")), 33, Launch::NotFound, "", true},
        {"the shell's error", with(Text(named)), none, 2, Launch::NotStarted, named},
        {"the shell's last error code", with(Text(named)), none, 32, Launch::NotStarted, named},
    };
    for (const Case& c : cases) {
        Put(kMsInfo, "Path", c.msInfo);
        Put(kLocation, "MSInfo", c.location);
        if (c.workInFolder)
            SetCurrentDirectoryA(folder.c_str());
        script.shellAnswer = c.shellAnswer;
        script.calls.clear();

        std::string path = "left over";
        const bool exists = c.expected != Launch::NotFound;
        EXPECT_EQ(CWindowsSystemSettings::FindMsInfo32(path), exists) << c.what;
        EXPECT_EQ(path, c.path) << c.what;
        EXPECT_EQ(settings.OpenSystemInformation(), c.expected) << c.what;
        EXPECT_EQ(script.calls, exists ? Strings{"ShellExecuteA open " + c.path + " SW_SHOWNORMAL"} : Strings{})
            << c.what;
        SetCurrentDirectoryA(working);
    }

    DeleteFileA(named.c_str());
    DeleteFileA(standard.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
