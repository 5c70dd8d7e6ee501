#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/MessageBoxTypes.h"
#include "engine/ShortcutRules.h"
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

const char kTarget[] = "/opt/quillmere/bin/quillmere";

struct ShortcutFixture : ::testing::Test, FakeServices {
    std::vector<std::string> LogMessages() const {
        return test::LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now()));
    }

    ScriptedEngine engine{services};
};

}  // namespace

TEST(DesktopShortcut, EveryLineGivesItsCodeWithOrWithoutConfirmation) {
    const std::vector<std::string>& lines = ShortcutLines();
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[11], "12\tHangup Modem");
    EXPECT_EQ(lines[14], "15\tClose Browsers");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int code = static_cast<int>(i) + 1;
        EXPECT_EQ(MakeDesktopShortcut(lines[i], true, kTarget)->argument, code) << lines[i];
        EXPECT_EQ(MakeDesktopShortcut(lines[i], false, kTarget)->argument, code + 1000) << lines[i];
    }
}

TEST(DesktopShortcut, TheLineGivesTheNameDescriptionAndArgument) {
    struct Case {
        const char* line;
        bool withConfirmation;
        std::optional<DesktopShortcut> made;
    };
    const Case cases[] = {
        {"13\tHibernate and Resume", true,
         DesktopShortcut{"Hibernate and Resume (With Confirmation)", "Action With Confirmation", kTarget, 13}},
        {"1\tShutDown Computer", false,
         DesktopShortcut{"ShutDown Computer (Without Confirmation)", "Action Without Confirmation", kTarget, 1001}},
        // The name is the rest of the line after the first TAB.
        {"7\tClose\tAll", true,
         DesktopShortcut{"Close\tAll (With Confirmation)", "Action With Confirmation", kTarget, 7}},
        {"", true, std::nullopt},
        {"Hibernate Computer", true, std::nullopt},
        {"11 Hibernate Computer", true, std::nullopt},
        {"\tHibernate Computer", true, std::nullopt},
        {"11\t", true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeDesktopShortcut(c.line, c.withConfirmation, kTarget), c.made) << c.line;
}

TEST_F(ShortcutFixture, TheCommandMakesTheChosenShortcutAndSaysHowItWent) {
    struct Case {
        const char* what;
        bool canBegin;
        bool canCreate;
        std::optional<SelectedFunction> chosen;
        std::vector<std::string> launcherEvents;
        std::vector<std::string> screen;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"no shell objects",
         false,
         true,
         SelectedFunction{"1\tShutDown Computer", true},
         {"begin"},
         {"message Quillmere 16 Could not Initialise Ole\nError 5"},
         {"Message Displayed\tCould not Initialise Ole"}},
        {"cancel", true, true, std::nullopt, {"begin", "end"}, {"select function dialog"}, {}},
        {"not made",
         true,
         false,
         SelectedFunction{"1\tShutDown Computer", false},
         {"begin", "create ShutDown Computer (Without Confirmation)", "end"},
         {"select function dialog", "message Quillmere 16 Could not create Shortcut on Desktop\nError 5"},
         {"Message Displayed\tCould not create Shortcut on Desktop"}},
        {"made",
         true,
         true,
         SelectedFunction{"13\tHibernate and Resume", true},
         {"begin", "create Hibernate and Resume (With Confirmation)", "end"},
         {"select function dialog", "message Quillmere 64 Shortcut created on Desktop Successfully"},
         {"Message Displayed\tShortcut created on Desktop Successfully"}},
    };
    errors.code = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder::Write(settings.GetLogFilePath(), "");
        launchers = FakeDesktopLaunchers();
        launchers.canBegin = c.canBegin;
        launchers.canCreate = c.canCreate;
        engine.events.clear();
        engine.selectFunctionAnswer = c.chosen;

        engine.CreateDesktopShortcut();

        EXPECT_EQ(launchers.events, c.launcherEvents);
        EXPECT_EQ(engine.events, c.screen);
        std::vector<std::string> log = LogMessages();
        if (!log.empty() && log.back().empty())
            log.pop_back();
        EXPECT_EQ(log, c.log);
    }
    ASSERT_EQ(launchers.made.size(), 1u);
    EXPECT_EQ(launchers.made[0],
              (DesktopShortcut{"Hibernate and Resume (With Confirmation)", "Action With Confirmation", kTarget, 13}));
}
