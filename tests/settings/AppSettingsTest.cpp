#include <gtest/gtest.h>

#include "fakes/Fakes.h"
#include "fakes/FirstRunSettings.h"
#include "fakes/TempFolder.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

struct SettingsFixture : ::testing::Test {
    SettingsFixture() {
        settings.SetStore(&store);
        settings.SetPaths(&paths);
    }
    MemorySettingsStore store;
    FakePaths paths;
    CAppSettings settings;
};

}  // namespace

TEST_F(SettingsFixture, FirstRunDefaults) {
    ExpectFirstRunDefaults(settings);
    // The values the program has always used.
    EXPECT_EQ(settings.GetDisplay(), 0);
    EXPECT_EQ(settings.GetDisplayConfirmation(), 1);
    EXPECT_EQ(settings.GetSelectedAction(), -1);
    EXPECT_EQ(settings.GetSelectedActionType(), -1);
    EXPECT_EQ(settings.GetDisplayTimeRemaining(), 1);
    EXPECT_EQ(settings.GetResumeOption(), 0);
    EXPECT_EQ(settings.GetResumeHours(), 0);
    EXPECT_EQ(settings.GetResumeMins(), 1);
    EXPECT_EQ(settings.GetRememberLocation(), 0);
    EXPECT_EQ(settings.GetSkipDays(), (std::array<int, 7>{0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(settings.GetInt(Setting::ConfirmationDuration), 15);
    EXPECT_EQ(settings.GetInt(Setting::RunWav), 0);
    EXPECT_EQ(settings.GetString(Setting::WavFile), "");
    EXPECT_EQ(settings.GetString(Setting::WindowPlacement), "");
    EXPECT_EQ(settings.GetInt(Setting::TipStartUp), 0);
    EXPECT_EQ(settings.GetInt(Setting::TipFilePos), 0);
    EXPECT_EQ(settings.GetString(Setting::TipTimeStamp), "");
    EXPECT_EQ(settings.GetString(Setting::HomePage), "https://quillmere.example.org/");
    EXPECT_EQ(settings.GetString(Setting::FeedbackAddress), "feedback@quillmere.example.org");
    // Reading stores nothing.
    EXPECT_TRUE(store.ints.empty());
    EXPECT_TRUE(store.strings.empty());
}

TEST_F(SettingsFixture, TableSettingsUseTheirStoredSectionAndEntry) {
    EXPECT_TRUE(settings.SetInt(Setting::ConfirmationDuration, 30));
    EXPECT_TRUE(settings.SetString(Setting::WindowPlacement, "0 1 2 3 4 5"));
    EXPECT_TRUE(settings.SetInt(Setting::TipFilePos, 7));
    EXPECT_EQ((store.ints[{"Settings", "CDlgConfirmationDuration"}]), 30);
    EXPECT_EQ((store.strings[{"Window State", "WindowPlacement"}]), "0 1 2 3 4 5");
    EXPECT_EQ((store.ints[{"Tip", "FilePos"}]), 7);
    EXPECT_EQ(settings.GetInt(Setting::ConfirmationDuration), 30);
}

TEST_F(SettingsFixture, TypedAccessorsWriteTheirOwnKeys) {
    settings.SetSelectedAction(-1);
    settings.SetDisplayConfirmation(0);
    settings.SetResumeMins(45);
    settings.SetSkipDays({1, 0, 0, 0, 0, 0, 1});
    EXPECT_EQ(settings.GetSelectedAction(), -1);
    EXPECT_EQ((store.ints[{"Settings", "Display Confirmation DialogBox"}]), 0);
    EXPECT_EQ((store.ints[{"Settings", "Resume Mins"}]), 45);
    EXPECT_EQ((store.ints[{"Settings", "SkipSun"}]), 1);
    EXPECT_EQ((store.ints[{"Settings", "SkipSat"}]), 1);
    EXPECT_EQ(settings.GetSkipDays(), (std::array<int, 7>{1, 0, 0, 0, 0, 0, 1}));
}

TEST(AppSettingsWithoutStore, ReadsDefaultsAndWritesFail) {
    CAppSettings settings;
    EXPECT_EQ(settings.GetDisplayConfirmation(), 1);
    EXPECT_FALSE(settings.SetInt(Setting::Display, 2));
    EXPECT_EQ(settings.GetDisplay(), 0);
}

TEST(AppSettingsPaths, FolderRulesForEachSeparator) {
    struct Case {
        char separator;
        std::string executable;
        std::string dataFolder;
        std::string moduleFolder;
        std::string logPath;
        std::string schedulePath;
        std::string dailyPath;
    };
    const Case cases[] = {
        {'/', "/opt/q/bin/quillmere", "/home/u/.local/share/Quillmere", "/opt/q/bin",
         "/home/u/.local/share/Quillmere/Quillmere.txt", "/home/u/.local/share/Quillmere/Actions.txt",
         "/home/u/.local/share/Quillmere/Quillmere_Daily_Actions.txt"},
        // A drive root ends with its separator and still gives one.
        {'\\', "C:\\Program Files\\Quillmere\\Quillmere.exe", "X:\\", "C:\\Program Files\\Quillmere",
         "X:\\Quillmere.txt", "X:\\Actions.txt", "X:\\Quillmere_Daily_Actions.txt"},
        // A lookup of one character counts as failed: the module folder stands in.
        {'\\', "C:\\Q\\Quillmere.exe", "C", "C:\\Q", "C:\\Q\\Quillmere.txt", "C:\\Q\\Actions.txt",
         "C:\\Q\\Quillmere_Daily_Actions.txt"},
        // No separator in the program path and no data folder: the paths begin with one.
        {'\\', "Quillmere.exe", "", "", "\\Quillmere.txt", "\\Actions.txt", "\\Quillmere_Daily_Actions.txt"},
    };
    for (const Case& c : cases) {
        FakePaths paths;
        paths.separator = c.separator;
        paths.executable = c.executable;
        paths.dataFolder = c.dataFolder;
        CAppSettings settings;
        settings.SetPaths(&paths);
        SCOPED_TRACE(c.executable + " | " + c.dataFolder);
        EXPECT_EQ(settings.GetModuleFolder(), c.moduleFolder);
        EXPECT_EQ(settings.GetLogFilePath(), c.logPath);
        EXPECT_EQ(settings.GetScheduleFilePath(), c.schedulePath);
        EXPECT_EQ(settings.GetDailyActionsFilePath(), c.dailyPath);
    }
}

TEST(AppSettingsPaths, DoubledSeparatorsCollapseFromTheLeft) {
    EXPECT_EQ(CAppSettings::CollapseDoubledSeparators("a//b", '/'), "a/b");
    EXPECT_EQ(CAppSettings::CollapseDoubledSeparators("a///b", '/'), "a//b");
    EXPECT_EQ(CAppSettings::CollapseDoubledSeparators("a////b", '/'), "a//b");
    EXPECT_EQ(CAppSettings::CollapseDoubledSeparators("\\\\server\\x", '\\'), "\\server\\x");
    EXPECT_EQ(CAppSettings::CollapseDoubledSeparators("a//b", '\\'), "a//b");
}

TEST(AppSettingsLog, ClearLogEmptiesOrReportsFailure) {
    TempFolder folder;
    FakePaths paths;
    paths.dataFolder = folder.Path();
    paths.separator = std::filesystem::path::preferred_separator == L'\\' ? '\\' : '/';
    CAppSettings settings;
    settings.SetPaths(&paths);
    TempFolder::Write(settings.GetLogFilePath(), "old line\r\n");
    EXPECT_TRUE(settings.ClearLog());
    EXPECT_EQ(TempFolder::Read(settings.GetLogFilePath()), "");

    paths.dataFolder = folder.File("missing-folder");
    EXPECT_FALSE(settings.ClearLog());
}

TEST(AppSettingsPaths, TheTipsBesideTheProgramElseInItsInstalledDataFolder) {
    TempFolder folder;
    FakePaths paths;
    paths.separator = std::filesystem::path::preferred_separator == L'\\' ? '\\' : '/';
    const std::string bin = folder.File("bin");
    const std::string data = folder.File("share");
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    paths.executable = bin + paths.separator + "quillmere";
    paths.installedData = data;
    CAppSettings settings;
    settings.SetPaths(&paths);
    const std::string beside = bin + paths.separator + "Tips.txt";
    const std::string inData = data + paths.separator + "Tips.txt";

    EXPECT_EQ(settings.GetTipsFilePath(), beside);  // neither: the one the dialog names
    TempFolder::Write(inData, "Tip\n");
    EXPECT_EQ(settings.GetTipsFilePath(), inData);
    TempFolder::Write(beside, "Tip\n");
    EXPECT_EQ(settings.GetTipsFilePath(), beside);  // a build's own tips come first
}
