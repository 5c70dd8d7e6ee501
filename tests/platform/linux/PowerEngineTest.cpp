// The real CAppEngine with CLinuxPowerSession against a dbusmock logind: where the
// privilege message falls, and the log line of a refused request.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QFile>

#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeDesktopActions.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/Fakes.h"
#include "fakes/ScriptedEngine.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/DBusNotifier.h"
#include "platform/linux/LinuxPowerSession.h"
#include "settings/AppSettings.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kPrivilegeMessage =
    "Could not Adjust Token Privilidges.Please do check whether you have the required access.";
// The message as the screen shows it: caption, information icon, text.
const std::string kPrivilegeBox = std::string("message Quillmere 64 ") + kPrivilegeMessage;

// One environment with a logind, and an engine whose log goes to the temporary data home.
struct PowerEngine {
    explicit PowerEngine(const QString& logindParameters = QString(), bool withLogind = true) {
        env.StartSystemBus();
        if (withLogind)
            logind.emplace(env.StartLogind(logindParameters));
        paths.dataFolder = env.DataHome().toStdString();
        settings.SetStore(&store);
        settings.SetPaths(&paths);
    }

    // The log's messages, without their date-time text.
    Strings LogMessages() const {
        QFile file(QString::fromStdString(settings.GetLogFilePath()));
        Strings out;
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const std::string prefix = dateTime.FormatDateTime(clock.Now()) + " ";
        for (const QByteArray& line : file.readAll().split('\n')) {
            std::string text = line.toStdString();
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (text.rfind(prefix, 0) == 0)
                text.erase(0, prefix.size());
            if (!text.empty())
                out.push_back(text);
        }
        return out;
    }

    TestEnvironment env;
    std::optional<MockPeer> logind;
    FakeClock clock;
    FakeDateTimeText dateTime;
    FakeDesktop desktop;
    FakeErrors errors;
    FakeWakeTimers wakeTimers;
    FakeDesktopActions actions;
    FakeDesktopLaunchers launchers;
    MemorySettingsStore store;
    FakePaths paths;
    CAppSettings settings;
    CLinuxPowerSession power;
    CDBusNotifier notifier;
    ScriptedEngine engine{EngineServices{clock, dateTime, power, desktop, errors, settings, wakeTimers, actions.windows,
                                         actions.screenSaver, actions.proxy, actions.dialUp, launchers, &notifier}};
};

struct PrivilegeCase {
    ActionCode code;
    Strings screen;
    Strings log;
};

// logind says "no" or "na" to every Can* question.
const char* kRefusingLogind = R"({"CanPowerOff": "no", "CanReboot": "na", "CanSuspend": "no", "CanHibernate": "na"})";

const std::vector<PrivilegeCase> kPrivilegeCases = {
    // The exit requests ask first, so the message comes before the confirmation.
    {1,
     {kPrivilegeBox, "confirm ShutDown Computer"},
     {std::string("Message Displayed\t") + kPrivilegeMessage, "Action\tShutDown Computer\tInitiated",
      "Action\tShutDown Computer\tContinuing"}},
    {2,
     {kPrivilegeBox, "confirm ShutDown Computer (Brute)"},
     {std::string("Message Displayed\t") + kPrivilegeMessage, "Action\tShutDown Computer (Brute)\tInitiated",
      "Action\tShutDown Computer (Brute)\tContinuing"}},
    {5,
     {kPrivilegeBox, "confirm Restart Computer"},
     {std::string("Message Displayed\t") + kPrivilegeMessage, "Action\tRestart Computer\tInitiated",
      "Action\tRestart Computer\tContinuing"}},
    {6,
     {kPrivilegeBox, "confirm Restart Computer (Brute)"},
     {std::string("Message Displayed\t") + kPrivilegeMessage, "Action\tRestart Computer (Brute)\tInitiated",
      "Action\tRestart Computer (Brute)\tContinuing"}},
    // Ending one's own session needs no privilege: no message for log off.
    {3,
     {"confirm LogOff Current User"},
     {"Action\tLogOff Current User\tInitiated", "Action\tLogOff Current User\tContinuing"}},
    {4,
     {"confirm LogOff Current User (Brute)"},
     {"Action\tLogOff Current User (Brute)\tInitiated", "Action\tLogOff Current User (Brute)\tContinuing"}},
    // The suspend routines confirm first and ask for the privilege after.
    {10,
     {"confirm Stand By Computer", kPrivilegeBox},
     {"Action\tStand By Computer\tInitiated", std::string("Message Displayed\t") + kPrivilegeMessage,
      "Action\tStand By Computer\tCompleted"}},
    {11,
     {"confirm Hibernate Computer", kPrivilegeBox},
     {"Action\tHibernate Computer\tInitiated", std::string("Message Displayed\t") + kPrivilegeMessage,
      "Action\tHibernate Computer\tCompleted"}},
};

class PowerEnginePrivilege : public ::testing::TestWithParam<PrivilegeCase> {};

TEST_P(PowerEnginePrivilege, MessageComesWhereTheRoutineAsks) {
    const PrivilegeCase& c = GetParam();
    PowerEngine world(kRefusingLogind);

    world.engine.RunAction(c.code);

    EXPECT_EQ(world.engine.events, c.screen);
    EXPECT_EQ(world.LogMessages(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Codes, PowerEnginePrivilege, ::testing::ValuesIn(kPrivilegeCases),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// logind's words on a refusal (who holds the inhibitor, and why) go to the log after the
// line with the number, and to the desktop's notifications.
TEST(PowerEngine, ARefusalIsLoggedWithLogindsWordsAndNotified) {
    PowerEngine world;
    world.env.StartSessionBus();
    MockPeer notifications =
        world.env.StartTemplate(TestEnvironment::Bus::Session, "notification_daemon", "org.freedesktop.Notifications",
                                "/org/freedesktop/Notifications", "org.freedesktop.Notifications");
    const std::string inhibited =
        "Operation inhibited by \"backup\" (PID 4242 \"root\"), reason is \"Copying <files> & more\".";
    world.logind->AddMethod(QString(), "PowerOff", "b", "",
                            QString::fromStdString("raise dbus.exceptions.DBusException('" + inhibited +
                                                   "', name='org.freedesktop.login1.BlockedByInhibitorLock')"));
    world.logind->AddMethod(QString(), "Reboot", "b", "",
                            "raise dbus.exceptions.DBusException(name='org.freedesktop.DBus.Error.AccessDenied')");

    world.engine.RunAction(action::ShutDown);
    world.engine.RunAction(action::RestartBrute);

    EXPECT_EQ(world.engine.events, (Strings{"confirm ShutDown Computer", "confirm Restart Computer (Brute)"}));
    EXPECT_EQ(
        world.LogMessages(),
        (Strings{"Action\tShutDown Computer\tInitiated", "Action\tShutDown Computer\tContinuing",
                 "Last Action 1\tCould not be Initiated\tLast Error 5", "Last Action 1\tSystem Message\t" + inhibited,
                 "Action\tRestart Computer (Brute)\tInitiated", "Action\tRestart Computer (Brute)\tContinuing",
                 "Last Action 2\tCould not be Initiated\tLast Error 5"}));
    // The template's server reads markup in the body: the text's own "<", "&" and quotes
    // are written as entities.
    EXPECT_EQ(notifications.CallStrings("Notify"),
              (Strings{"Notify(Quillmere, 0, org.quillmere.Quillmere, Quillmere, ShutDown Computer could not be "
                       "initiated: Operation inhibited by &quot;backup&quot; (PID 4242 &quot;root&quot;), reason is "
                       "&quot;Copying &lt;files&gt; &amp; more&quot;., , <a{sv}>, -1)",
                       "Notify(Quillmere, 0, org.quillmere.Quillmere, Quillmere, Restart Computer (Brute) could not be "
                       "initiated: error 5, , <a{sv}>, -1)"}));
}

// Without a notification server the message box says it; it does not wait for its OK.
TEST(PowerEngine, WithoutNotificationsABoxTellsOfTheRefusal) {
    PowerEngine world;
    world.logind->AddMethod(
        QString(), "Suspend", "b", "",
        "raise dbus.exceptions.DBusException('Already suspending', name='org.freedesktop.login1.OperationInProgress')");
    world.engine.SetConfirmationSwitch(0);

    world.engine.RunAction(action::StandBy);

    EXPECT_EQ(
        world.LogMessages(),
        (Strings{"Action\tStand By Computer\tInitiated", "Last Action 10\tCould not be Initiated\tLast Error 1115",
                 "Last Action 10\tSystem Message\tAlready suspending",
                 "Message Displayed\tStand By Computer could not be initiated: Already suspending"}));
    EXPECT_EQ(world.engine.events, Strings{"notice Stand By Computer could not be initiated: Already suspending"});
}

TEST(PowerEngine, AcceptedSuspendReachesLogindOnce) {
    PowerEngine world;
    world.engine.SetConfirmationSwitch(0);

    world.engine.RunAction(action::StandBy);

    EXPECT_TRUE(world.engine.events.empty());
    EXPECT_EQ(world.logind->CallStrings("Suspend"), Strings{"Suspend(true)"});
    EXPECT_EQ(world.LogMessages(),
              (Strings{"Action\tStand By Computer\tInitiated", "Action\tStand By Computer\tCompleted"}));
}

TEST(PowerEngine, SuspendWithoutLogindOrStateFileLogsServerUnavailable) {
    PowerEngine world(QString(), false);
    world.engine.SetConfirmationSwitch(0);

    world.engine.RunAction(action::Hibernate);

    const Strings log = world.LogMessages();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(Strings(log.begin(), log.begin() + 3),
              (Strings{"Action\tHibernate Computer\tInitiated", std::string("Message Displayed\t") + kPrivilegeMessage,
                       "Last Action 11\tCould not be Initiated\tLast Error 1722"}));
    // Both ways that are missing are named.
    EXPECT_NE(log[3].find("org.freedesktop.login1"), std::string::npos) << log[3];
    EXPECT_NE(log[3].find("/power/state is not writable"), std::string::npos) << log[3];
}

}  // namespace
