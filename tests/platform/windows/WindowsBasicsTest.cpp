#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include <cstdlib>
#include <ctime>

#include "platform/windows/DynDll.h"
#include "platform/windows/WindowsClock.h"
#include "platform/windows/WindowsPaths.h"
#include "platform/windows/WindowsSystemErrors.h"
#include "settings/AppSettings.h"

using namespace quillmere;

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens the protected lookup of CDynDll to the test.
class CTestDll : public CDynDll {
public:
    using CDynDll::CDynDll;
    using CDynDll::Function;
};

}  // namespace

TEST(WindowsClock, NowIsTheLocalTimeOfTheCLibraryInWholeSeconds) {
    const std::time_t before = std::time(nullptr);
    const Moment now = CWindowsClock().Now();
    const std::tm local = *std::localtime(&before);
    const Moment expected = Moment::FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                              local.tm_min, local.tm_sec);
    EXPECT_NEAR(now - expected, 0.0, 2.0 / kSecondsPerDay);
    EXPECT_DOUBLE_EQ(now.days, Moment::FromWholeSeconds(now.WholeSeconds()).days);
}

TEST(WindowsClock, MillisecondsCountFromTheUnixEpochInUtc) {
    const std::time_t before = std::time(nullptr);
    const long long seconds = CWindowsClock().NowMilliseconds() / 1000;
    EXPECT_NEAR(static_cast<double>(seconds - static_cast<long long>(before)), 0.0, 2.0);
}

TEST(WindowsPaths, FoldersAndFilePathsUseBackslashes) {
    CWindowsPaths paths;
    CAppSettings settings;
    settings.SetPaths(&paths);

    const std::string exe = paths.ExecutablePath();
    EXPECT_TRUE(EndsWith(exe, "\\windows_platform_tests.exe")) << exe;
    EXPECT_EQ(settings.GetModuleFolder(), exe.substr(0, exe.rfind('\\')));
    EXPECT_TRUE(IsFolder(settings.GetModuleFolder()));

    // The local application data folder itself, as the shell names it.
    char expected[MAX_PATH + 1] = {0};
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, expected, CSIDL_LOCAL_APPDATA, FALSE));
    EXPECT_EQ(paths.LocalDataFolder(), expected);
    EXPECT_TRUE(IsFolder(paths.LocalDataFolder()));
    EXPECT_EQ(settings.GetDataFolder(), expected);
    EXPECT_EQ(settings.GetLogFilePath(), std::string(expected) + "\\Quillmere.txt");
    EXPECT_EQ(settings.GetScheduleFilePath(), std::string(expected) + "\\Actions.txt");
    EXPECT_EQ(settings.GetDailyActionsFilePath(), std::string(expected) + "\\Quillmere_Daily_Actions.txt");

    // The temporary folder ends with a backslash; the export path still has one.
    const std::string temp = paths.TempFolder();
    ASSERT_TRUE(EndsWith(temp, "\\")) << temp;
    EXPECT_TRUE(IsFolder(temp));
    EXPECT_EQ(settings.GetInstalledSoftwareExportPath(), temp + "InstalledSoftwaresList.txt");
}

TEST(DynDll, MissingLibrariesAndEntryPointsGiveNoFunction) {
    using TickFn = DWORD(WINAPI*)();
    const CTestDll kernel("kernel32.dll");
    ASSERT_TRUE(kernel.IsLoaded());
    const TickFn tick = kernel.Function<TickFn>("GetTickCount");
    ASSERT_NE(tick, nullptr);
    EXPECT_GT(tick(), 0u);
    EXPECT_EQ(kernel.Function<TickFn>("NoSuchEntryPoint"), nullptr);

    const CTestDll missing("quillmere-no-such-library.dll");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.Function<TickFn>("GetTickCount"), nullptr);
}

TEST(WindowsSystemErrors, ReportsTheLastErrorAndTheSystemsText) {
    CWindowsSystemErrors errors;
    const HANDLE file =
        CreateFileA("C:\\quillmere-no-such-folder\\missing.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_EQ(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(errors.LastErrorCode(), static_cast<unsigned>(ERROR_PATH_NOT_FOUND));
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(errors.LastErrorCode(), static_cast<unsigned>(ERROR_ACCESS_DENIED));

    // Success has a text too; distinct codes have distinct texts; an unknown code has none.
    const std::string success = errors.MessageFor(ERROR_SUCCESS);
    const std::string denied = errors.MessageFor(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(success.empty());
    EXPECT_FALSE(denied.empty());
    EXPECT_NE(success, denied);
    EXPECT_TRUE(EndsWith(denied, "\r\n"));
    EXPECT_EQ(errors.MessageFor(0x2fffffffu), "");
}
