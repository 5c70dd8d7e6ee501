#include <gtest/gtest.h>

#include <stdexcept>

#include "accessories/OsVersionCode.h"
#include "accessories/SystemLaunchers.h"
#include "commands/CommandIds.h"
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeSystemSettings.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;

TEST(OsVersionCode, ClassifiesTheSystemsAsTheTableSays) {
    const struct {
        OsVersion version;
        int code;
    } cases[] = {
        {{1, 4, 0, 950}, 1},         {{1, 4, 0, 951}, 2},        {{1, 4, 3, 1080}, 2},   {{1, 4, 0, 1081}, 3},
        {{1, 4, 10, 1998}, 4},       {{1, 4, 10, 1999}, 5},      {{1, 4, 10, 2182}, 5},  {{1, 4, 10, 2222}, 6},
        {{1, 4, 90, 3000}, 7},       {{1, 4, 0, 900}, 0},        {{1, 4, 10, 1000}, 0},  {{1, 5, 0, 950}, 0},
        {{2, 3, 51, 1057}, 101},     {{2, 4, 0, 1381}, 102},     {{2, 5, 0, 2195}, 103}, {{2, 5, 1, 2600}, 104},
        {{2, 5, 2, 3790}, 105},      {{2, 6, 0, 6002}, 106},     {{2, 6, 1, 7601}, 106}, {{2, 3, 10, 511}, 0},
        {{3, 5, 0, 1}, 201},         {{0, 0, 0, 0}, 0},          {{4, 10, 0, 0}, 0},
        // Only the build's low 16 bits count.
        {{1, 4, 10, 0x10000u + 1998}, 4},
        // Systems after 6.x still take the settings pages (Windows 10 and 11 say 10.0).
        {{2, 7, 0, 0}, 106},         {{2, 10, 0, 19045}, 106},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OsVersionCode(c.version), c.code) << c.version.platformId << " " << c.version.major << "."
                                                     << c.version.minor << " build " << c.version.build;
    }
}

namespace {

struct LaunchersFixture : ::testing::Test, FakeServices {
    ScriptedEngine engine{services};
    FakeSystemSettings system;
    CSystemLaunchers launchers{system, engine, settings};

    const LauncherCommand& Command(int id) {
        for (const LauncherCommand& command : commands)
            if (command.id == id)
                return command;
        throw std::runtime_error("no command " + std::to_string(id));
    }
    std::vector<std::string> Log() const {
        return LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now()));
    }
    std::vector<LauncherCommand> commands = launchers.Commands();
};

}  // namespace

TEST_F(LaunchersFixture, EachSettingsCommandOpensItsPageWhenTheSystemCan) {
    system.openable = {SettingsPage::PowerOptions, SettingsPage::DesktopBackground};
    const std::pair<int, SettingsPage> pages[] = {
        {cmd::kPowerOptions, SettingsPage::PowerOptions},
        {cmd::kSystemInformationSettings, SettingsPage::SystemInformation},
        {cmd::kAdminTools, SettingsPage::AdminTools},
        {cmd::kScreenSaverSettings, SettingsPage::ScreenSaver},
        {cmd::kPersonalization, SettingsPage::Personalization},
        {cmd::kDisplaySettings, SettingsPage::DisplaySettings},
        {cmd::kDesktopBackground, SettingsPage::DesktopBackground},
    };
    for (const auto& [id, page] : pages) {
        const LauncherCommand& command = Command(id);
        ASSERT_TRUE(command.enabled) << id;
        EXPECT_EQ(command.enabled(), system.CanOpen(page)) << id;
        system.opened.clear();
        command.run();
        EXPECT_EQ(system.opened, std::vector<SettingsPage>{page}) << id;
    }
    // Nothing is confirmed, logged or shown on the way.
    EXPECT_TRUE(engine.events.empty());
    EXPECT_TRUE(Log().empty());
}

TEST_F(LaunchersFixture, SystemInformationSaysWhenItCannotBeFoundOrStarted) {
    const struct {
        ISystemSettings::Launch launch;
        std::vector<std::string> events;
    } cases[] = {
        {ISystemSettings::Launch::Started, {}},
        {ISystemSettings::Launch::NotFound, {"message Quillmere 48 \"MsInfo32.exe\" cannot be found !"}},
        {ISystemSettings::Launch::NotStarted, {"message Quillmere 48 Error Executing \"MsInfo32.exe\" !"}},
    };
    const LauncherCommand& command = Command(cmd::kSystemInformation);
    EXPECT_FALSE(command.enabled);  // always enabled
    for (const auto& c : cases) {
        engine.events.clear();
        system.systemInformation = c.launch;
        command.run();
        EXPECT_EQ(engine.events, c.events);
    }
    EXPECT_EQ(system.systemInformationStarts, 3);
    EXPECT_TRUE(Log().empty());  // these boxes write no log line
}

TEST_F(LaunchersFixture, GetMoreInvitesAnEMailToTheSupportAddressAndLogsIt) {
    settings.SetString(Setting::SupportAddress, "help@example.net");
    const LauncherCommand& command = Command(cmd::kGetMore);
    EXPECT_FALSE(command.enabled);  // always enabled
    command.run();
    const std::string text = CSystemLaunchers::GetMoreText("help@example.net");
    EXPECT_NE(text.find("help@example.net"), std::string::npos);
    EXPECT_EQ(engine.events, std::vector<std::string>{"message Quillmere 64 " + text});
    EXPECT_EQ(Log(), std::vector<std::string>{"Message Displayed\t" + text});
}
