#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/AppEngine.h"
#include "engine/MessageBoxTypes.h"
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"
#include "hotkeys/HotKeyRoutes.h"
#include "settings/AppSettings.h"
#include "settings/PlatformTexts.h"
#include "system/IDialUpConnections.h"
#include "system/IWindowSystem.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

struct EngineFixture : ::testing::Test, FakeServices {
    std::string Log() const { return TempFolder::Read(settings.GetLogFilePath()); }
    // The log's lines without their date-time prefix.
    std::vector<std::string> LogMessages() const {
        return test::LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now()));
    }

    ScriptedEngine engine{services};
};

}  // namespace

TEST_F(EngineFixture, CodesOutsideTheTableShowTheWindowAndLogNothing) {
    for (int code : {1000, 0, 18, 2001, -2, -1001}) {
        engine.events.clear();
        engine.RunAction(code);
        EXPECT_EQ(engine.events, std::vector<std::string>{"show"}) << code;
    }
    engine.events.clear();
    engine.RunAction(-1);
    EXPECT_TRUE(engine.events.empty());
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(power.calls.empty());
}

TEST_F(EngineFixture, TheSwitchFollowsEachRoadIntoAnAction) {
    struct Case {
        const char* road;
        int startSwitch;
        std::uint32_t code;
        int endSwitch;
        bool dialog;
    };
    const Case cases[] = {
        {"menu 1001 keeps the switch", 1, 1001, 1, true},
        {"request 3", 0, 3, 1, true},
        // Without confirmation is the request's own: the switch stays as it was.
        {"request 1010", 1, 1010, 1, false},
        {"request 1003", 1, 1003, 1, false},
        {"request 1003 with the switch off", 0, 1003, 0, false},
        {"request -1 counts as 1000 or more", 1, 0xFFFFFFFFu, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        engine.events.clear();
        engine.SetConfirmationSwitch(c.startSwitch);
        if (std::string(c.road).rfind("menu", 0) == 0)
            engine.RunAction(static_cast<int>(c.code));
        else
            engine.HandleRunActionRequest(c.code);
        EXPECT_EQ(engine.ConfirmationSwitch(), c.endSwitch);
        bool sawDialog = false;
        for (const auto& e : engine.events)
            sawDialog = sawDialog || e.rfind("confirm", 0) == 0;
        EXPECT_EQ(sawDialog, c.dialog);
    }
    // -1 from a second start is -1001 after the subtraction: the window shows.
    EXPECT_EQ(engine.events, std::vector<std::string>{"show"});
}

TEST_F(EngineFixture, CommandLineCodeSetsTheSwitchOnlyBelowAThousand) {
    engine.SetConfirmationSwitch(0);
    engine.RunCommandLineCode(-1);
    EXPECT_EQ(engine.ConfirmationSwitch(), 0);
    EXPECT_TRUE(engine.events.empty());
    engine.RunCommandLineCode(5);
    EXPECT_EQ(engine.ConfirmationSwitch(), 1);
    EXPECT_EQ(engine.events, std::vector<std::string>{"confirm Restart Computer"});
    engine.RunCommandLineCode(1005);
    EXPECT_EQ(engine.ConfirmationSwitch(), 1);
    EXPECT_EQ(engine.events.size(), 1u);
}

// A start with 1010 once must not leave the next scheduled shut down without its warning,
// neither after it nor while it waits for the system (a nested event loop, in which the
// schedule, the daily actions, hot keys and menu commands go on).
TEST_F(EngineFixture, WithoutConfirmationIsTheRequestsOwnActionAlone) {
    struct Case {
        const char* road;
        std::function<void()> run;
        std::string dialog;
    };
    const Case cases[] = {
        {"a due entry", [this] { engine.RunAction(action::ShutDown); }, "confirm ShutDown Computer"},
        {"a hot key", [this] { engine.HandleHotKey(HotKeyActionCode(1015)); }, "confirm ShutDown Computer"},
        {"the browser command", [this] { engine.LaunchInternetExplorer(); }, "confirm Launch Internet Explorer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        engine.events.clear();
        power.calls.clear();
        engine.SetConfirmationSwitch(1);
        power.duringRequest = [&](PowerKind kind) {
            if (kind == PowerKind::StandBy)
                c.run();
        };
        engine.HandleRunActionRequest(1010);
        EXPECT_EQ(engine.events, std::vector<std::string>{c.dialog});
        // And afterwards, as the switch says.
        power.duringRequest = nullptr;
        engine.RunAction(action::Hibernate);
        EXPECT_EQ(engine.events.back(), "confirm Hibernate Computer");
    }
    // The same through the hibernate-and-resume dialog of a 1013, which waits for the user.
    engine.events.clear();
    engine.hibernateDialogAnswer = clock.Now().AddSeconds(3600);
    power.duringRequest = nullptr;
    engine.RunCommandLineCode(1013);
    EXPECT_EQ(engine.events, std::vector<std::string>{"hibernate dialog"});
    EXPECT_EQ(power.calls.back().kind, PowerKind::Hibernate);
    engine.RunAction(action::HibernateAndResume);
    EXPECT_EQ(engine.events.back(), "confirm Hibernate Computer");
}

TEST_F(EngineFixture, ASecondStartsCodeRunsAsTheFirstStartsCode) {
    // What each road did: the screen events, the power requests and the switch after it.
    const auto run = [this](const std::function<void()>& road) {
        engine.events.clear();
        power.calls.clear();
        settings.ClearLog();
        engine.SetConfirmationSwitch(1);
        road();
        std::vector<std::string> seen = engine.events;
        for (const auto& call : power.calls)
            seen.push_back("power " + std::to_string(static_cast<int>(call.kind)) + (call.force ? " forced" : ""));
        seen.push_back("switch " + std::to_string(engine.ConfirmationSwitch()));
        return seen;
    };
    const struct {
        int code;
        std::vector<std::string> expected;
    } cases[] = {
        {1, {"confirm ShutDown Computer", "power 0", "switch 1"}},
        {1001, {"power 0", "switch 1"}},
        // Only the first 1000 means "without the countdown": 2001 to 2017 show the window.
        {2001, {"show", "switch 1"}},
        {2010, {"show", "switch 1"}},
        {2017, {"show", "switch 1"}},
        {3010, {"show", "switch 1"}},
        {1000, {"show", "switch 1"}},
        {0, {"show", "switch 1"}},
        {18, {"show", "switch 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto first = run([&] { engine.RunCommandLineCode(c.code); });
        const auto second = run([&] { engine.HandleRunActionRequest(static_cast<std::uint32_t>(c.code)); });
        EXPECT_EQ(first, c.expected);
        EXPECT_EQ(second, first);
    }
}

TEST_F(EngineFixture, StandByCancelledWritesTheExactBytes) {
    engine.confirmations = {false};
    engine.RunAction(10);
    const std::string stamp = dateTime.FormatDateTime(clock.Now());
    EXPECT_EQ(stamp, "12/17/2010 10:01:02 PM");
    EXPECT_EQ(Log(), stamp + " Action\tStand By Computer\tInitiated\r\n" + stamp +
                         " Action\tStand By Computer\tCancelled\r\n");
    EXPECT_TRUE(power.calls.empty());
}

TEST_F(EngineFixture, PowerRoutinesLogTheirStepsAndMakeTheRequest) {
    struct Case {
        int code;
        int confirmationSwitch;
        PowerKind kind;
        bool force;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {2,
         1,
         PowerKind::ShutDown,
         true,
         {"Action\tShutDown Computer (Brute)\tInitiated", "Action\tShutDown Computer (Brute)\tContinuing"}},
        {4,
         1,
         PowerKind::LogOff,
         true,
         {"Action\tLogOff Current User (Brute)\tInitiated", "Action\tLogOff Current User (Brute)\tContinuing"}},
        {1,
         0,
         PowerKind::ShutDown,
         false,
         {"Action\tShutDown Computer\tInitiated", "Action\tShutDown Computer\tContinuing"}},
        {3,
         0,
         PowerKind::LogOff,
         false,
         {"Action\tLogOff Current User\tInitiated", "Action\tLogOff Current User\tContinuing"}},
        {5,
         0,
         PowerKind::Restart,
         false,
         {"Action\tRestart Computer\tInitiated", "Action\tRestart Computer\tContinuing"}},
        {6,
         0,
         PowerKind::Restart,
         true,
         {"Action\tRestart Computer (Brute)\tInitiated", "Action\tRestart Computer (Brute)\tContinuing"}},
        {10,
         0,
         PowerKind::StandBy,
         false,
         {"Action\tStand By Computer\tInitiated", "Action\tStand By Computer\tCompleted"}},
        {11,
         1,
         PowerKind::Hibernate,
         false,
         {"Action\tHibernate Computer\tInitiated", "Action\tHibernate Computer\tCompleted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        settings.ClearLog();
        power.calls.clear();
        engine.SetConfirmationSwitch(c.confirmationSwitch);
        engine.RunAction(c.code);
        EXPECT_EQ(LogMessages(), c.lines);
        ASSERT_EQ(power.calls.size(), 1u);
        EXPECT_EQ(power.calls[0].kind, c.kind);
        EXPECT_EQ(power.calls[0].force, c.force);
    }
}

TEST_F(EngineFixture, RefusedExitWritesTheFailureLineWithoutTheForceFlag) {
    power.error = 1314;
    engine.SetConfirmationSwitch(0);
    for (int code : {5, 6}) {
        settings.ClearLog();
        engine.RunAction(code);
        ASSERT_EQ(LogMessages().size(), 3u);
        EXPECT_EQ(LogMessages()[2], "Last Action 2\tCould not be Initiated\tLast Error 1314");
    }
    settings.ClearLog();
    engine.RunAction(4);
    EXPECT_EQ(LogMessages().back(), "Last Action 0\tCould not be Initiated\tLast Error 1314");
}

TEST_F(EngineFixture, RefusedSuspendLogsTheFailureLineAndNeverCompleted) {
    engine.SetConfirmationSwitch(0);
    power.error = 5;
    engine.RunAction(10);
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Action\tStand By Computer\tInitiated",
                                                       "Last Action 10\tCould not be Initiated\tLast Error 5"}));
    settings.ClearLog();
    power.error = 1460;
    EXPECT_EQ(engine.HibernateComputer(), 1);
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"Action\tHibernate Computer\tInitiated",
                                                       "Last Action 11\tCould not be Initiated\tLast Error 1460"}));
}

// The system's own words go to the log after the fixed line, and to the user, who may not
// be watching the log; without a notification service a box says it, and does not wait.
TEST_F(EngineFixture, ARefusalIsLoggedWithTheSystemsWordsAndTheUserIsTold) {
    const std::string inhibited = "Operation inhibited by \"backup\" (PID 42 \"root\"), reason is \"Copying\".";
    struct Case {
        const char* name;
        int code;
        unsigned error;
        std::string words;
        bool notifications;
        std::vector<std::string> log;
        std::string told;
        std::vector<std::string> screen;
    };
    const Case cases[] = {
        {"a suspend blocked by an inhibitor",
         1010,
         1115,
         inhibited,
         true,
         {"Action\tStand By Computer\tInitiated", "Last Action 10\tCould not be Initiated\tLast Error 1115",
          "Last Action 10\tSystem Message\t" + inhibited},
         "Stand By Computer could not be initiated: " + inhibited,
         {}},
        {"words over several lines are one line",
         1005,
         5,
         "Access\r\ndenied.\n",
         true,
         {"Action\tRestart Computer\tInitiated", "Action\tRestart Computer\tContinuing",
          "Last Action 2\tCould not be Initiated\tLast Error 5", "Last Action 2\tSystem Message\tAccess  denied."},
         "Restart Computer could not be initiated: Access  denied.",
         {}},
        {"no words: the number",
         1011,
         1722,
         "",
         true,
         {"Action\tHibernate Computer\tInitiated", "Last Action 11\tCould not be Initiated\tLast Error 1722"},
         "Hibernate Computer could not be initiated: error 1722",
         {}},
        {"nowhere to notify: a box that does not wait",
         1010,
         5,
         "Denied.",
         false,
         {"Action\tStand By Computer\tInitiated", "Last Action 10\tCould not be Initiated\tLast Error 5",
          "Last Action 10\tSystem Message\tDenied.",
          "Message Displayed\tStand By Computer could not be initiated: Denied."},
         "Stand By Computer could not be initiated: Denied.",
         {"notice Stand By Computer could not be initiated: Denied."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.ClearLog();
        engine.events.clear();
        notifier = FakeNotifier();
        notifier.available = c.notifications;
        power.error = c.error;
        power.refusalMessage = c.words;
        const ActionResult result = engine.HandleRunActionRequest(static_cast<std::uint32_t>(c.code));
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(result.reason, c.told);
        EXPECT_EQ(LogMessages(), c.log);
        EXPECT_EQ(notifier.Bodies(), std::vector<std::string>{c.told});
        EXPECT_EQ(engine.events, c.screen);
    }
}

// What a second start learns of the action it handed on.
TEST_F(EngineFixture, EachActionSaysWhatBecameOfIt) {
    using Outcome = ActionResult::Outcome;
    struct Case {
        const char* name;
        std::uint32_t code;
        std::function<void()> arrange;
        Outcome outcome;
    };
    const Case cases[] = {
        {"taken by the system", 1010, [] {}, Outcome::Done},
        {"cancelled in the countdown", 10, [this] { engine.confirmations = {false}; }, Outcome::Cancelled},
        {"refused by the system", 1001, [this] { power.error = 5; }, Outcome::Refused},
        {"shows the window", 0, [] {}, Outcome::Done},
        {"the proxy unreadable", 1008, [this] { actions.proxy.readFails = true; }, Outcome::Refused},
        {"the proxy not written", 1008, [this] { actions.proxy.writeFails = true; }, Outcome::Refused},
        {"a connection that will not go", 1012,
         [this] {
             actions.dialUp.connections = {41};
             actions.dialUp.goesAway = false;
         },
         Outcome::Refused},
        {"no dial-up connection to hang up", 1012, [] {}, Outcome::Done},
        {"the screen saver's state unknown", 17, [this] { actions.screenSaver.error = "Unable to create snapshot!"; },
         Outcome::Refused},
        {"the hibernate dialog cancelled", 1013, [this] { engine.hibernateDialogAnswer.reset(); }, Outcome::Cancelled},
        {"no wake-up can be armed", 1013,
         [this] {
             engine.hibernateDialogAnswer = clock.Now().AddSeconds(600);
             wakeTimers.wakesFromHibernation = false;
         },
         Outcome::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        power.error = 0;
        actions = FakeDesktopActions();
        wakeTimers = FakeWakeTimers();
        engine.confirmations.clear();
        c.arrange();
        EXPECT_EQ(engine.HandleRunActionRequest(c.code).outcome, c.outcome);
    }
    // The hang-up's failure has no box of its own: the user is told.
    EXPECT_EQ(notifier.Bodies().back(), "Hang Up Modem did not succeed: the connection is still up after 30 seconds.");
}

TEST_F(EngineFixture, AnUnansweredRequestIsLoggedNeitherWay) {
    // The program began to end while the system had not answered yet.
    engine.SetConfirmationSwitch(0);
    power.error = IPowerSession::kUnanswered;
    const std::vector<std::pair<int, std::vector<std::string>>> cases = {
        {10, {"Action\tStand By Computer\tInitiated"}},
        {11, {"Action\tHibernate Computer\tInitiated"}},
        {1, {"Action\tShutDown Computer\tInitiated", "Action\tShutDown Computer\tContinuing"}},
        {4, {"Action\tLogOff Current User (Brute)\tInitiated", "Action\tLogOff Current User (Brute)\tContinuing"}},
    };
    for (const auto& [code, lines] : cases) {
        SCOPED_TRACE(code);
        settings.ClearLog();
        engine.RunAction(code);
        EXPECT_EQ(LogMessages(), lines);
    }
}

TEST_F(EngineFixture, ThePrivilegeMessageComesBeforeTheDialogForExitsAndAfterItForSuspends) {
    power.mayRequest = false;
    const std::string privilege =
        "message Quillmere 64 Could not Adjust Token Privilidges.Please do check whether you have the required access.";
    engine.RunAction(1);
    EXPECT_EQ(engine.events, (std::vector<std::string>{privilege, "confirm ShutDown Computer"}));
    engine.events.clear();
    engine.RunAction(10);
    EXPECT_EQ(engine.events, (std::vector<std::string>{"confirm Stand By Computer", privilege}));
    EXPECT_EQ(LogMessages()[0],
              "Message Displayed\tCould not Adjust Token Privilidges.Please do check whether you have the required "
              "access.");
    // The request is still made.
    EXPECT_EQ(power.calls.size(), 2u);
}

TEST_F(EngineFixture, CancelledHibernateTouchesNothing) {
    engine.confirmations = {false};
    EXPECT_EQ(engine.HibernateComputer(), 0);
    EXPECT_TRUE(power.queries.empty());
    EXPECT_TRUE(power.calls.empty());
    EXPECT_EQ(engine.HibernateComputer(), 1);
}

TEST_F(EngineFixture, ShowMessageLogsTheTextAloneBeforeTheBox) {
    errors.code = 0;
    engine.ShowMessage("Shortcut failed", mb::kIconHand, true);
    EXPECT_EQ(engine.events, std::vector<std::string>{"message Quillmere 16 Shortcut failed\nSuccess"});
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"Message Displayed\tShortcut failed"});
}

TEST_F(EngineFixture, LogLinesKeepTheirBytes) {
    engine.WriteLog("RasEnumConnections failed: Error = 5\n");
    const std::string stamp = dateTime.FormatDateTime(clock.Now());
    EXPECT_EQ(Log(), stamp + " RasEnumConnections failed: Error = 5\n\r\n");
    // Midnight writes the date alone.
    clock.Set(Moment::FromCivil(2011, 1, 2));
    settings.ClearLog();
    engine.WriteLog("Quillmere Starting...");
    EXPECT_EQ(Log(), "1/2/2011 Quillmere Starting...\r\n");
}

TEST_F(EngineFixture, AnUnwritableLogDropsTheLine) {
    paths.dataFolder = folder.File("no-such-folder");
    engine.WriteLog("lost");
    engine.RunAction(10);
    EXPECT_EQ(power.calls.size(), 1u);
}

TEST_F(EngineFixture, OversizedLogIsRemovedAtTheLimitPlusOne) {
    const std::string path = settings.GetLogFilePath();
    TempFolder::Write(path, std::string(1000000, 'x'));
    engine.RemoveOversizedLog();
    EXPECT_EQ(TempFolder::Read(path).size(), 1000000u);
    TempFolder::Write(path, std::string(1000001, 'x'));
    engine.RemoveOversizedLog();
    EXPECT_FALSE(std::filesystem::exists(path));
    engine.RemoveOversizedLog();  // a missing log is fine
}

TEST_F(EngineFixture, ClearLogAsksAndLeavesOneLine) {
    engine.WriteLog("earlier");
    engine.messageAnswers = {mb::kIdNo};
    engine.ClearLog();
    EXPECT_EQ(LogMessages().size(), 2u);  // the earlier line and the question

    engine.messageAnswers = {mb::kIdYes, mb::kIdOk};
    engine.ClearLog();
    EXPECT_EQ(Log(), dateTime.FormatDateTime(clock.Now()) + " Message Displayed\tLog Cleared Successfully.\r\n");
    EXPECT_EQ(engine.events.back(), "message Quillmere 64 Log Cleared Successfully.");
}

TEST_F(EngineFixture, ViewLogOpensTheLogFile) {
    engine.ViewLog();
    EXPECT_EQ(desktop.opened, std::vector<std::string>{settings.GetLogFilePath()});
}

TEST_F(EngineFixture, HotKeysAlwaysConfirmAndUnknownIdsRunNothing) {
    engine.SetConfirmationSwitch(0);
    engine.confirmations = {false};
    engine.HandleHotKey(HotKeyActionCode(1015));
    EXPECT_EQ(engine.ConfirmationSwitch(), 1);
    EXPECT_EQ(engine.events, std::vector<std::string>{"confirm ShutDown Computer"});
    engine.SetConfirmationSwitch(0);
    engine.events.clear();
    engine.HandleHotKey(HotKeyActionCode(4242));
    EXPECT_EQ(engine.ConfirmationSwitch(), 1);
    EXPECT_TRUE(engine.events.empty());
}

TEST_F(EngineFixture, HibernateAndResumeArmsTheWakeTimeBeforeHibernating) {
    const Moment now = Moment::FromCivil(2011, 3, 1, 10, 0, 0);
    const Moment wake = Moment::FromCivil(2011, 3, 1, 11, 30, 0);
    const std::string testFailed =
        "message Quillmere 64 Test For the Action Says this function might not work.Please Make sure MotherBoard "
        "Supports ACPI S4 State.";
    struct Case {
        const char* name;
        bool wakesFromHibernation;
        std::optional<Moment> dialogAnswer;
        bool confirmed;
        unsigned requestError;
        std::vector<std::string> events;
        std::vector<std::string> log;
        // Whether the wake timer is still armed afterwards.
        bool stillArmed;
    };
    const Case cases[] = {
        {"no wake-up from hibernation: said, and OK does nothing",
         false,
         wake,
         true,
         0,
         {testFailed, "hibernate dialog"},
         {},
         false},
        {"the dialog cancelled", true, std::nullopt, true, 0, {"hibernate dialog"}, {}, false},
        {"hibernated",
         true,
         wake,
         true,
         0,
         {"hibernate dialog", "confirm Hibernate Computer"},
         {"Action\tHibernate Computer\tInitiated", "Action\tHibernate Computer\tCompleted"},
         true},
        {"the confirmation refused",
         true,
         wake,
         false,
         0,
         {"hibernate dialog", "confirm Hibernate Computer"},
         {"Action\tHibernate Computer\tInitiated", "Action\tHibernate Computer\tCancelled"},
         false},
        {"the request refused",
         true,
         wake,
         true,
         5,
         {"hibernate dialog", "confirm Hibernate Computer"},
         {"Action\tHibernate Computer\tInitiated", "Last Action 11\tCould not be Initiated\tLast Error 5"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(settings.GetLogFilePath().c_str());
        engine.events.clear();
        power.calls.clear();
        wakeTimers = FakeWakeTimers();
        wakeTimers.wakesFromHibernation = c.wakesFromHibernation;
        engine.hibernateDialogAnswer = c.dialogAnswer;
        engine.confirmations = {c.confirmed};
        power.error = c.requestError;
        std::vector<Moment> armedAtRequest;
        power.duringRequest = [&](PowerKind) { armedAtRequest = wakeTimers.Live(); };
        clock.Set(now);

        engine.RunAction(action::HibernateAndResume);

        EXPECT_EQ(engine.events, c.events);
        EXPECT_EQ(LogMessages(), c.log);
        const bool requested = c.log.size() == 2 && c.confirmed;
        EXPECT_EQ(power.calls.size(), requested ? 1u : 0u);
        if (requested) {
            EXPECT_EQ(armedAtRequest, std::vector<Moment>{wake});
        }
        EXPECT_EQ(wakeTimers.Live(), c.stillArmed ? std::vector<Moment>{wake} : std::vector<Moment>{});
        // The test timer, a minute ahead, never outlives the test.
        if (c.wakesFromHibernation) {
            EXPECT_EQ(wakeTimers.armed.front(), now.AddSeconds(60));
        }
    }
    power.duringRequest = nullptr;
}

TEST_F(EngineFixture, TheWakeTimerTestAsksForWhatIsNeeded) {
    // A timer that only wakes from sleep serves the daily resume, not hibernation.
    wakeTimers.wakesFromHibernation = false;
    EXPECT_EQ(engine.TestWakeTimer(WakeFrom::Sleep), 1);
    EXPECT_EQ(engine.TestWakeTimer(WakeFrom::Hibernation), 0);
    EXPECT_TRUE(engine.ArmWakeTimer(Moment::FromCivil(2011, 3, 2, 6, 0, 0)));
    EXPECT_EQ(engine.HibernateWithWake(Moment::FromCivil(2011, 3, 2, 6, 0, 0), true), 0);
    EXPECT_EQ(wakeTimers.Live(), std::vector<Moment>{Moment::FromCivil(2011, 3, 2, 6, 0, 0)});
    EXPECT_TRUE(power.calls.empty());
}

namespace {

IWindowSystem::Window Win(IWindowSystem::WindowId id, std::vector<std::string> classes, bool owned = false) {
    return {id, std::move(classes), owned};
}

}  // namespace

TEST_F(EngineFixture, TheClosingActionsAskTheBrowserFramesToClose) {
    actions.windows.windows = {
        Win(1, {"IEFrame"}),
        Win(2, {"iEfRaMe"}),
        Win(3, {"MozillaUIWindowClass"}),
        Win(4, {"IEFrame"}, true),  // a pop-up with an owner
        Win(5, {"Navigator", "firefox"}),
        Win(6, {"Toplevel", "firefox-esr"}),
        Win(7, {"Notepad"}),
        Win(8, {"org.mozilla.firefox"}),  // the Flatpak's app id
    };
    struct Case {
        ActionCode code;
        bool confirmed;
        std::vector<std::string> windowEvents;
        const char* last;
    };
    const Case cases[] = {
        {action::CloseIEWindows, true, {"list", "close 1", "close 2"}, "Completed"},
        {action::CloseBrowsers,
         true,
         {"list", "close 1", "close 2", "close 3", "close 5", "close 6", "close 8"},
         "Completed"},
        {action::CloseIEWindows, false, {}, "Cancelled"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::remove(settings.GetLogFilePath().c_str());
        actions.windows.events.clear();
        engine.events.clear();
        engine.confirmations = {c.confirmed};
        engine.RunAction(c.code);
        EXPECT_EQ(actions.windows.events, c.windowEvents);
        const std::string name = EngineActionName(c.code);
        EXPECT_EQ(LogMessages(),
                  (std::vector<std::string>{"Action\t" + name + "\tInitiated", "Action\t" + name + "\t" + c.last}));
        // The busy cursor covers the confirmation too.
        EXPECT_EQ(engine.events, (std::vector<std::string>{"wait cursor", "confirm " + name, "normal cursor"}));
    }
}

TEST_F(EngineFixture, TheDisplayRoutinesLogNothing) {
    struct Case {
        const char* name;
        std::function<void()> run;
        bool confirmed;
        std::vector<std::string> windowEvents;
        std::vector<std::string> screenSaverEvents;
    };
    const Case cases[] = {
        {"monitor off", [&] { engine.RunAction(action::MonitorOff); }, true, {"pause 200", "monitor off"}, {}},
        {"monitor on", [&] { engine.RunAction(action::MonitorOn); }, true, {"pause 200", "monitor on"}, {}},
        {"monitor off refused", [&] { engine.RunAction(action::MonitorOff); }, false, {}, {}},
        {"screen saver", [&] { engine.RunAction(action::StartScreenSaver); }, true, {}, {"start"}},
        {"browser", [&] { engine.LaunchInternetExplorer(); }, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        actions.windows.events.clear();
        actions.screenSaver.events.clear();
        desktop.opened.clear();
        engine.confirmations = {c.confirmed};
        c.run();
        EXPECT_EQ(actions.windows.events, c.windowEvents);
        EXPECT_EQ(actions.screenSaver.events, c.screenSaverEvents);
    }
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"web browser"});
    EXPECT_EQ(Log(), "");
}

// Where the desktop gives programs no way to do it (a Wayland compositor other than GNOME's,
// no X server), the action says so instead of doing nothing or claiming Completed; it is
// known before the countdown, so none runs.
TEST_F(EngineFixture, AnActionThisDesktopHasNoWayForIsRefusedAndSaysSo) {
    struct Case {
        ActionCode code;
        std::vector<std::string> log;  // before the refusal's lines
        std::string told;
    };
    const Case cases[] = {
        {action::MonitorOff, {}, "This desktop does not let programs turn the monitor off."},
        {action::MonitorOn, {}, "This desktop does not let programs turn the monitor on."},
        {action::StartScreenSaver, {}, "This desktop does not let programs start the screen saver."},
        {action::StopScreenSaver, {}, "This desktop does not let programs stop the screen saver."},
        {action::CloseIEWindows,
         {"Action\tClose All IE Windows\tInitiated"},
         "This desktop does not let programs close other programs' windows."},
        {action::CloseBrowsers,
         {"Action\tClose Firefox and Internet Explorer\tInitiated"},
         "This desktop does not let programs close other programs' windows."},
    };
    actions.windows.seesWindows = false;
    actions.windows.monitorPower = false;
    actions.screenSaver.available = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        settings.ClearLog();
        engine.events.clear();
        notifier.shown.clear();
        actions.windows.events.clear();
        const ActionResult result = engine.RunAction(c.code);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(result.reason, c.told);
        std::vector<std::string> log = c.log;
        log.push_back("Last Action " + std::to_string(c.code) + "\tCould not be Initiated\tLast Error 50");
        log.push_back("Last Action " + std::to_string(c.code) + "\tSystem Message\t" + c.told);
        EXPECT_EQ(LogMessages(), log);
        EXPECT_EQ(notifier.Bodies(), std::vector<std::string>{c.told});
        // No countdown, nothing asked of the display; the busy cursor at most.
        for (const std::string& event : engine.events)
            EXPECT_EQ(event.find("confirm"), std::string::npos) << event;
        EXPECT_TRUE(actions.windows.events.empty());
        EXPECT_TRUE(actions.screenSaver.events.empty());
    }
}

// A window manager that closes the windows itself (KDE's on Wayland) gets the class names
// the browsers' windows go by, and its refusal is never logged Completed.
TEST_F(EngineFixture, AWindowManagerThatClosesThemItselfGetsTheBrowsersClassNames) {
    actions.windows.closesByClass = true;
    struct Case {
        ActionCode code;
        RequestOutcome answer;
        std::string event;
        std::vector<std::string> lastLines;
    };
    const Case cases[] = {
        {action::CloseIEWindows, {}, "close classes IEFrame", {"Action\tClose All IE Windows\tCompleted"}},
        {action::CloseBrowsers,
         {},
         "close classes IEFrame MozillaUIWindowClass firefox firefox-esr org.mozilla.firefox",
         {"Action\tClose Firefox and Internet Explorer\tCompleted"}},
        {action::CloseBrowsers,
         RequestOutcome::Refused(31, "KWin would not load the program's script."),
         "close classes IEFrame MozillaUIWindowClass firefox firefox-esr org.mozilla.firefox",
         {"Last Action 15\tCould not be Initiated\tLast Error 31",
          "Last Action 15\tSystem Message\tKWin would not load the program's script."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        settings.ClearLog();
        actions.windows.events.clear();
        actions.windows.closeOutcome = c.answer;
        engine.confirmations = {true};
        const ActionResult result = engine.RunAction(c.code);
        EXPECT_EQ(actions.windows.events, std::vector<std::string>{c.event});
        std::vector<std::string> log{"Action\t" + EngineActionName(c.code) + "\tInitiated"};
        log.insert(log.end(), c.lastLines.begin(), c.lastLines.end());
        EXPECT_EQ(LogMessages(), log);
        EXPECT_EQ(result.outcome, c.answer.Taken() ? ActionResult::Outcome::Done : ActionResult::Outcome::Refused);
    }
}

// The desktop's service answered the monitor or screen saver request with a refusal: the
// log has its number and its words, the user is told, and the result is a refusal. KDE
// Plasma can turn the monitor off but has no request that turns it on: that is known
// before the countdown.
TEST_F(EngineFixture, ARefusalOfTheDesktopsServiceIsToldWithItsWords) {
    const RequestOutcome denied = RequestOutcome::Refused(5, "Denied\nby policy");
    struct Case {
        const char* name;
        ActionCode code;
        std::function<void()> setUp;
        std::vector<std::string> log;
        std::string told;
        bool confirmed;
    };
    const Case cases[] = {
        {"monitor off",
         action::MonitorOff,
         [&] { actions.windows.monitorOutcome = denied; },
         {"Last Action 9\tCould not be Initiated\tLast Error 5", "Last Action 9\tSystem Message\tDenied by policy"},
         "Power Monitor Off could not be initiated: Denied by policy",
         true},
        {"monitor on, refused without words",
         action::MonitorOn,
         [&] { actions.windows.monitorOutcome = RequestOutcome::Refused(1722, ""); },
         {"Last Action 14\tCould not be Initiated\tLast Error 1722"},
         "Power Monitor On could not be initiated: error 1722",
         true},
        {"monitor on where only off can be done",
         action::MonitorOn,
         [&] { actions.windows.monitorOn = false; },
         {"Last Action 14\tCould not be Initiated\tLast Error 50",
          "Last Action 14\tSystem Message\tThis desktop does not let programs turn the monitor on."},
         "This desktop does not let programs turn the monitor on.",
         false},
        {"start the screen saver",
         action::StartScreenSaver,
         [&] { actions.screenSaver.startOutcome = denied; },
         {"Last Action 16\tCould not be Initiated\tLast Error 5", "Last Action 16\tSystem Message\tDenied by policy"},
         "Start Default ScreenSaver could not be initiated: Denied by policy",
         false},
        {"stop the running screen saver",
         action::StopScreenSaver,
         [&] {
             actions.screenSaver.running = true;
             actions.screenSaver.stopOutcome = RequestOutcome::Refused(50, "It ends when you unlock it.");
         },
         {"Last Action 17\tCould not be Initiated\tLast Error 50",
          "Last Action 17\tSystem Message\tIt ends when you unlock it."},
         "Stop ScreenSaver could not be initiated: It ends when you unlock it.",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.ClearLog();
        notifier.shown.clear();
        engine.events.clear();
        actions = FakeDesktopActions();
        c.setUp();
        engine.confirmations = {true};
        const ActionResult result = engine.RunAction(c.code);
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
        EXPECT_EQ(result.reason, c.told);
        EXPECT_EQ(LogMessages(), c.log);
        EXPECT_EQ(notifier.Bodies(), std::vector<std::string>{c.told});
        const bool confirmed = std::find(engine.events.begin(), engine.events.end(),
                                         "confirm " + EngineActionName(c.code)) != engine.events.end();
        EXPECT_EQ(confirmed, c.confirmed);
    }
}

TEST_F(EngineFixture, StopScreenSaverStopsARunningOneOrSaysWhyItCannotTell) {
    struct Case {
        bool running;
        const char* error;
        std::vector<std::string> saverEvents;
        std::vector<std::string> screen;
    };
    const Case cases[] = {
        {true, "", {"running?", "stop"}, {}},
        {false, "", {"running?"}, {}},
        {false, "Unable to create snapshot!", {"running?"}, {"message Quillmere 48 Unable to create snapshot!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        actions.screenSaver = FakeScreenSaver();
        actions.screenSaver.running = c.running;
        actions.screenSaver.error = c.error;
        engine.events.clear();
        engine.RunAction(action::StopScreenSaver);
        EXPECT_EQ(actions.screenSaver.events, c.saverEvents);
        EXPECT_EQ(engine.events, c.screen);
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(EngineFixture, ToggleUseProxySwitchesTheWholeFlagsValue) {
    const std::string inUse = "message Quillmere 64 Internet Explorer is using Proxy Now.";
    const std::string notInUse = "message Quillmere 64 Internet Explorer is not using Proxy Now.";
    struct Case {
        const char* name;
        std::uint32_t flags;
        bool confirmed, readFails, writeFails, refreshFails;
        std::vector<std::string> proxyEvents;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"direct", 1, true, false, false, false, {"read", "write 2", "changed", "refresh", "read"}, {inUse}},
        {"detection, no proxy",
         9,
         true,
         false,
         false,
         false,
         {"read", "write 2", "changed", "refresh", "read"},
         {inUse}},
        {"proxy with detection",
         10,
         true,
         false,
         false,
         false,
         {"read", "write 1", "changed", "refresh", "read"},
         {notInUse}},
        {"cancelled", 1, false, false, false, false, {}, {}},
        {"unreadable",
         1,
         true,
         true,
         false,
         false,
         {"read"},
         {"message Quillmere 16 Failed to Read Proxy Connection Details"}},
        {"not written",
         1,
         true,
         false,
         true,
         false,
         {"read", "write 2", "changed", "refresh", "read"},
         {"message Quillmere 64 Failed to Change Proxy Settings", notInUse}},
        {"not refreshed",
         10,
         true,
         false,
         false,
         true,
         {"read", "write 1", "changed", "refresh", "read"},
         {"message Quillmere 64 Failed to Refresh Internet Explorer", notInUse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(settings.GetLogFilePath().c_str());
        actions.proxy = FakeProxySettings();
        actions.proxy.flags = c.flags;
        actions.proxy.readFails = c.readFails;
        actions.proxy.writeFails = c.writeFails;
        actions.proxy.refreshFails = c.refreshFails;
        engine.events.clear();
        engine.confirmations = {c.confirmed};
        engine.RunAction(action::ToggleProxy);
        EXPECT_EQ(actions.proxy.events, c.proxyEvents);
        std::vector<std::string> messages;
        std::vector<std::string> logged;
        for (const std::string& event : engine.events) {
            if (event.rfind("message ", 0) == 0) {
                messages.push_back(event);
                logged.push_back("Message Displayed\t" + event.substr(event.find(' ', 19) + 1));
            }
        }
        EXPECT_EQ(messages, c.messages);
        // Each box has its line; the toggle itself writes none.
        EXPECT_EQ(LogMessages(), logged);
    }
}

// The texts that name a mechanism Windows has and Linux does not: the Linux program shows what
// holds there, the Windows program every text as it stands. The log records what was shown.
TEST_F(EngineFixture, EachPlatformShowsItsOwnFormOfTheTextsThatNameAWindowsMechanism) {
    struct Case {
        const char* road;
        std::function<void(ScriptedEngine&)> run;
        std::string windows;
        std::string onLinux;
    };
    const Case cases[] = {
        {"logind says no",
         [this](ScriptedEngine& e) {
             power.mayRequest = false;
             e.RunAction(1010);
         },
         "Could not Adjust Token Privilidges.Please do check whether you have the required access.",
         "The system does not let this user do this, or this computer cannot do it. Please check that you have the "
         "required access."},
        {"the proxy turned on", [](ScriptedEngine& e) { e.RunAction(1008); }, "Internet Explorer is using Proxy Now.",
         "The desktop's proxy is in use now."},
        {"no wake-up from hibernation",
         [this](ScriptedEngine& e) {
             wakeTimers.wakesFromHibernation = false;
             e.RunAction(13);
         },
         "Test For the Action Says this function might not work.Please Make sure MotherBoard Supports ACPI S4 State.",
         "Test For the Action Says this function might not work: waking the computer from hibernation needs write "
         "access to the real-time clock's alarm, /sys/class/rtc/rtc0/wakealarm, which this user does not have or "
         "this computer does not have (see \"Waking the computer\" in the README)."},
    };
    for (const bool onLinux : {false, true}) {
        EngineServices platform = services;
        platform.texts = onLinux ? &CPlatformTexts::Linux() : &CPlatformTexts::Windows();
        ScriptedEngine platformEngine(platform);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.road) + (onLinux ? " on Linux" : " on Windows"));
            power.mayRequest = true;
            wakeTimers = FakeWakeTimers();
            actions.proxy = FakeProxySettings();
            platformEngine.events.clear();
            c.run(platformEngine);
            const std::string shown = onLinux ? c.onLinux : c.windows;
            EXPECT_TRUE(std::any_of(platformEngine.events.begin(), platformEngine.events.end(),
                                    [&](const std::string& e) { return e.find(shown) != std::string::npos; }))
                << ::testing::PrintToString(platformEngine.events);
        }
    }
    // The message boxes that log write the text they showed.
    const std::vector<std::string> log = LogMessages();
    EXPECT_NE(std::find(log.begin(), log.end(), "Message Displayed\tThe desktop's proxy is in use now."), log.end());
    // A text with no other form shows as it stands on Linux too.
    EXPECT_STREQ(CPlatformTexts::Linux().Show("Failed to Read Proxy Connection Details"),
                 "Failed to Read Proxy Connection Details");
}

TEST_F(EngineFixture, HangUpModemHangsUpTheFirstConnectionAndWaitsForIt) {
    const std::string initiated = "Action\tHang Up Modem\tInitiated";
    const std::string completed = "Action\tHang Up Modem\tCompleted";
    struct Case {
        const char* name;
        std::vector<IDialUpConnections::Connection> connections;
        unsigned listError;
        bool gone, goesAway, confirmed;
        std::vector<std::string> dialEvents;
        std::vector<std::string> log;
        bool hangUpTaken = true;
    };
    const Case cases[] = {
        {"two connections",
         {41, 42},
         0,
         false,
         true,
         true,
         {"list", "gone? 41", "hang up 41", "wait 41 30000"},
         {initiated, completed}},
        {"no connection", {}, 0, false, true, true, {"list"}, {initiated, completed}},
        {"already gone", {41}, 0, true, true, true, {"list", "gone? 41"}, {initiated, completed}},
        {"no dial-up service",
         {},
         711,
         false,
         true,
         true,
         {"list"},
         {initiated, "RasEnumConnections failed: Error = 711\n", completed}},
        {"never goes",
         {41},
         0,
         false,
         false,
         true,
         {"list", "gone? 41", "hang up 41", "wait 41 30000"},
         {initiated, "Hang Up Modem\tConnection still up after 30 seconds", completed}},
        {"cancelled", {41}, 0, false, true, false, {}, {initiated, "Action\tHang Up Modem\tCancelled"}},
        {"hang-up refused",
         {41},
         0,
         false,
         false,
         true,
         {"list", "gone? 41", "hang up 41"},
         {initiated, "Hang Up Modem\tThe connection could not be hung up", completed},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(settings.GetLogFilePath().c_str());
        actions.dialUp = FakeDialUp();
        actions.dialUp.connections = c.connections;
        actions.dialUp.listError = c.listError;
        actions.dialUp.gone = c.gone;
        actions.dialUp.goesAway = c.goesAway;
        actions.dialUp.hangUpTaken = c.hangUpTaken;
        engine.confirmations = {c.confirmed};
        engine.RunAction(action::HangUpModem);
        EXPECT_EQ(actions.dialUp.events, c.dialEvents);
        EXPECT_EQ(LogMessages(), c.log);
    }
}
