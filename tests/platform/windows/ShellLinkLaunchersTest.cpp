// Desktop shortcuts made by the real engine through CShellLinkLaunchers into a folder of
// the test's own (never the user's desktop), and read back through the shell link object.

#include <gtest/gtest.h>

// The core's headers first: windows.h would rename their ReplaceFile to ReplaceFileA.
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"

#include "platform/windows/ShellLinkLaunchers.h"
#include "platform/windows/WindowsSystemErrors.h"

#include <objbase.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

struct LinkRead {
    std::string target;
    std::string arguments;
    std::string description;
};

std::optional<LinkRead> ReadLink(const std::string& path) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return std::nullopt;
    std::optional<LinkRead> read;
    IPersistFile* file = nullptr;
    WCHAR widePath[MAX_PATH] = {};
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath, MAX_PATH);
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(widePath, STGM_READ))) {
        char text[MAX_PATH] = {};
        LinkRead got;
        link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH);
        got.target = text;
        link->GetArguments(text, MAX_PATH);
        got.arguments = text;
        link->GetDescription(text, MAX_PATH);
        got.description = text;
        read = got;
    }
    if (file)
        file->Release();
    link->Release();
    return read;
}

std::string OwnPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

Strings FilesIn(const std::string& folder) {
    Strings names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

struct ShellLinkEngine : ::testing::Test, FakeServices {
    ShellLinkEngine() {
        // As the program does at start; the command's own use of the component system
        // nests inside it.
        CoInitialize(nullptr);
        char current[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, current);
        previousFolder = current;
        // The target as a start through a relative path gives it: the link holds it whole.
        const std::string own = OwnPath();
        const std::string folder = own.substr(0, own.find_last_of('\\'));
        SetCurrentDirectoryA(folder.c_str());
        paths.executable = own.substr(own.find_last_of('\\') + 1);
        expectedTarget = own;
    }
    ~ShellLinkEngine() override {
        SetCurrentDirectoryA(previousFolder.c_str());
        CoUninitialize();
    }

    std::string LinkPath(const std::string& name) const { return desktopFolder.Path() + "\\" + name; }

    TempFolder desktopFolder;
    std::string expectedTarget;
    std::string previousFolder;
    CShellLinkLaunchers shellLinks{[this] { return desktopFolder.Path(); }};
    CWindowsSystemErrors systemErrors;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, systemErrors, settings, wakeTimers,
                                         actions.windows, actions.screenSaver, actions.proxy, actions.dialUp,
                                         shellLinks}};
};

TEST_F(ShellLinkEngine, MakesTheChosenActionsLinkToTheProgramWithItsCodeAndDescription) {
    struct Case {
        SelectedFunction chosen;
        std::string file;
        std::string arguments;
        std::string description;
    };
    const std::vector<Case> cases = {
        {{"13\tHibernate and Resume", true},
         "Hibernate and Resume (With Confirmation).lnk",
         "13",
         "Action With Confirmation"},
        {{"1\tShutDown Computer", false},
         "ShutDown Computer (Without Confirmation).lnk",
         "1001",
         "Action Without Confirmation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine.events.clear();
        engine.selectFunctionAnswer = c.chosen;
        engine.CreateDesktopShortcut();
        EXPECT_EQ(engine.events,
                  (Strings{"select function dialog", "message Quillmere " + std::to_string(mb::kIconInformation) +
                                                         " Shortcut created on Desktop Successfully"}));
        const std::optional<LinkRead> link = ReadLink(LinkPath(c.file));
        ASSERT_TRUE(link);
        EXPECT_TRUE(lstrcmpiA(link->target.c_str(), expectedTarget.c_str()) == 0) << link->target;
        EXPECT_EQ(link->arguments, c.arguments);
        EXPECT_EQ(link->description, c.description);
    }
    EXPECT_EQ(FilesIn(desktopFolder.Path()).size(), 2u);
}

TEST_F(ShellLinkEngine, MakingTheSameShortcutAgainReplacesIt) {
    const std::string file = LinkPath("Stand By Computer (With Confirmation).lnk");
    TempFolder::Write(file, "not a link");
    engine.selectFunctionAnswer = SelectedFunction{"10\tStand By Computer", true};
    engine.CreateDesktopShortcut();
    engine.CreateDesktopShortcut();
    const std::string created = std::to_string(mb::kIconInformation) + " Shortcut created on Desktop Successfully";
    EXPECT_EQ(engine.events, (Strings{"select function dialog", "message Quillmere " + created,
                                      "select function dialog", "message Quillmere " + created}));
    const std::optional<LinkRead> link = ReadLink(file);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->arguments, "10");
    EXPECT_EQ(FilesIn(desktopFolder.Path()), Strings{"Stand By Computer (With Confirmation).lnk"});
}

TEST_F(ShellLinkEngine, AFolderThatCannotBeWrittenIsReportedWithTheSystemsReason) {
    CShellLinkLaunchers nowhere{[this] { return desktopFolder.File("missing"); }};
    ScriptedEngine failing{EngineServices{clock, dateTime, power, desktop, systemErrors, settings, wakeTimers,
                                          actions.windows, actions.screenSaver, actions.proxy, actions.dialUp,
                                          nowhere}};
    failing.selectFunctionAnswer = SelectedFunction{"5\tRestart Computer", true};
    failing.CreateDesktopShortcut();
    ASSERT_EQ(failing.events.size(), 2u);
    const std::string prefix =
        "message Quillmere " + std::to_string(mb::kIconHand) + " Could not create Shortcut on Desktop\n";
    ASSERT_EQ(failing.events[1].rfind(prefix, 0), 0u) << failing.events[1];
    const std::string reason = failing.events[1].substr(prefix.size());
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason, systemErrors.MessageFor(0));
    EXPECT_TRUE(FilesIn(desktopFolder.Path()).empty());
}

TEST(ShellLinkLaunchers, RefusesANameNoFileCanHaveAndWritesNothing) {
    CoInitialize(nullptr);
    TempFolder parent;
    const std::string folder = parent.File("Desktop");
    std::filesystem::create_directories(folder);
    CShellLinkLaunchers launchers{[folder] { return folder; }};
    ASSERT_TRUE(launchers.Begin());
    for (const char* name : {"..\\Outside", "a/b", "C:evil", "what?", "tab\there", "", ".."}) {
        SCOPED_TRACE(name);
        SetLastError(0);
        EXPECT_FALSE(launchers.Create({name, "Action With Confirmation", OwnPath(), 1}));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
    }
    launchers.End();
    EXPECT_EQ(FilesIn(parent.Path()), Strings{"Desktop"});
    EXPECT_TRUE(FilesIn(folder).empty());
    CoUninitialize();
}

}  // namespace
