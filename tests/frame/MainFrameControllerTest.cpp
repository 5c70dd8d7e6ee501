#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/SecondTicker.h"
#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "fakes/FakeServices.h"
#include "fakes/LogMessages.h"
#include "fakes/ScriptedEngine.h"
#include "frame/IMainFrameWindow.h"
#include "frame/MainFrameController.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "system/IKeyboardLocks.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

using Strings = std::vector<std::string>;

// A window that records what the controller asks of it, in order.
class FakeWindow : public IMainFrameWindow {
public:
    bool BarShown(Bar bar) const override { return bar == Bar::Tool ? toolBar : statusBar; }
    void ToggleBar(Bar bar) override { (bar == Bar::Tool ? toolBar : statusBar) ^= true; }
    bool TrayAvailable() const override { return trayAvailable; }
    bool IsHidden() const override { return hidden; }
    bool IsWatched() const override { return !hidden && !minimized; }
    void HideWindow() override {
        hidden = true;
        events.push_back("hide");
    }
    void MinimizeWindow() override {
        hidden = false;
        minimized = true;
        events.push_back("minimize");
    }
    void ArmClockTimer(const CClockPlan::Arming& arming) override {
        events.push_back("arm " + std::to_string(arming.delayMs));
    }
    void RefreshForTick() override {
        events.push_back("refresh");
        if (onRefresh)
            onRefresh();
    }
    void RefreshSoon() override { events.push_back("refresh soon"); }
    void ShowIdleState(const char* caps, const char* num, const char* scroll) override {
        events.push_back(std::string("idle ") + caps + "|" + num + "|" + scroll);
    }
    void StopTimers() override { events.push_back("stop timers"); }
    void RemoveTrayIcon() override { events.push_back("remove tray icon"); }
    void SaveWindowPlacement() override { events.push_back("save placement"); }
    void EndLoops() override { events.push_back("end loops"); }

    bool toolBar = true;
    bool statusBar = true;
    bool trayAvailable = true;
    bool hidden = true;
    bool minimized = false;
    std::function<void()> onRefresh;
    Strings events;
};

class FakeKeyboardLocks : public IKeyboardLocks {
public:
    State Read() const override { return state; }
    State state;
};

struct MainFrameControllerTest : ::testing::Test, FakeServices {
    MainFrameControllerTest() { controller.RegisterCommands(commands); }

    Strings Log() const { return LogMessages(settings.GetLogFilePath(), dateTime.FormatDateTime(clock.Now())); }
    // The fake clock stands at the start of a second: the tick lands just after the next.
    static std::string ArmedFor(std::int64_t seconds) {
        return "arm " + std::to_string(seconds * 1000 + CSecondTicker::kOffsetMs);
    }

    ScriptedEngine engine{services};
    FakeKeyboardLocks locks;
    FakeWindow window;
    CMainFrameController controller{engine, services, &locks, window};
    CCommandRouter commands;
};

}  // namespace

TEST_F(MainFrameControllerTest, TogglesFlipTheirSettingAndShowTheirMark) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (const int id :
             {cmd::kDisplayConfirmation, cmd::kRememberLocation, cmd::kToggleToolbar, cmd::kToggleStatusBar})
            EXPECT_TRUE(commands.Run(id)) << id;
        const bool on = round == 1;
        EXPECT_EQ(commands.State(cmd::kDisplayConfirmation).checked, on);
        EXPECT_EQ(commands.State(cmd::kRememberLocation).checked, !on);
        EXPECT_EQ(commands.State(cmd::kToggleToolbar).checked, on);
        EXPECT_EQ(commands.State(cmd::kToggleStatusBar).checked, on);
        EXPECT_TRUE(commands.State(cmd::kToggleStatusBar).checkable);
    }
    EXPECT_EQ(settings.GetDisplayConfirmation(), 1);
    EXPECT_EQ(settings.GetRememberLocation(), 0);
    EXPECT_TRUE(commands.Run(cmd::kDisplayTestReminder));
    EXPECT_TRUE(engine.events.empty());
}

// The confirmation toggle's mark is read as its menu opens, and that sets the switch: a
// menu action then runs without its countdown.
TEST_F(MainFrameControllerTest, ReadingTheConfirmationMarkSetsTheSwitch) {
    settings.SetDisplayConfirmation(0);
    EXPECT_EQ(engine.ConfirmationSwitch(), 1);
    EXPECT_FALSE(commands.State(cmd::kDisplayConfirmation).checked);
    EXPECT_EQ(engine.ConfirmationSwitch(), 0);
    EXPECT_TRUE(commands.Run(cmd::kStandBy));
    EXPECT_EQ(engine.Confirmations(), 0u);
    ASSERT_EQ(power.calls.size(), 1u);
    EXPECT_EQ(power.calls[0].kind, PowerKind::StandBy);

    settings.SetDisplayConfirmation(1);
    EXPECT_TRUE(commands.State(cmd::kDisplayConfirmation).checked);
    EXPECT_TRUE(commands.Run(cmd::kStandBy));
    EXPECT_EQ(engine.events, Strings{"confirm Stand By Computer"});
}

TEST_F(MainFrameControllerTest, ShellCommandsOpenTheirTargets) {
    for (const int id : {cmd::kViewLog, cmd::kStoredActions, cmd::kHomePage, cmd::kSendFeedback})
        EXPECT_TRUE(commands.Run(id)) << id;
    EXPECT_EQ(desktop.opened,
              (Strings{settings.GetLogFilePath(), settings.GetScheduleFilePath(), InfoOf(Setting::HomePage).text,
                       std::string("mailto:") + InfoOf(Setting::FeedbackAddress).text}));
}

// The user's Exit gives the user's exit handler its turn while nothing has closed yet,
// once; an end from elsewhere goes straight on. The closing steps run once, in order,
// and the log says who asked just before the closing line.
TEST_F(MainFrameControllerTest, ExitAsksTheUserOnlyForTheUsersExitAndClosesOnce) {
    const struct {
        const char* how;
        std::function<void(CMainFrameController&, CCommandRouter&)> exit;
        Strings steps;
        const char* why;
    } cases[] = {
        {"File > Exit",
         [](CMainFrameController&, CCommandRouter& c) { c.Run(cmd::kExit); },
         {"asked, open", "end loops"},
         "Exit chosen in the File menu"},
        {"the tray's Exit",
         [](CMainFrameController& f, CCommandRouter&) { f.ExitAtUsersRequest("tray"); },
         {"asked, open", "end loops"},
         "tray"},
        {"an end from elsewhere",
         [](CMainFrameController& f, CCommandRouter&) { f.Exit("session"); },
         {"end loops"},
         "session"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        FakeServices world;
        ScriptedEngine engine(world.services);
        FakeWindow window;
        CMainFrameController controller(engine, world.services, nullptr, window);
        CCommandRouter commands;
        controller.RegisterCommands(commands);
        controller.Started();
        controller.SetUserExitHandler(
            [&] { window.events.push_back(controller.IsClosing() ? "asked, closing" : "asked, open"); });
        c.exit(controller, commands);
        c.exit(controller, commands);
        EXPECT_EQ(window.events, c.steps);
        EXPECT_TRUE(controller.IsClosing());

        window.events.clear();
        controller.SetClosingHandler([&] { window.events.push_back("closing handler"); });
        controller.Close();
        controller.Close();
        EXPECT_EQ(window.events, (Strings{"stop timers", "remove tray icon", "save placement", "closing handler"}));
        const Strings log =
            LogMessages(world.settings.GetLogFilePath(), world.dateTime.FormatDateTime(world.clock.Now()));
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "Quillmere Starting...");
        EXPECT_NE(log[1].find(c.why), std::string::npos) << log[1];
        EXPECT_EQ(log[2], "Quillmere Closing...");
    }
}

// A window whose creation failed never started: its end logs nothing and closes nothing.
TEST_F(MainFrameControllerTest, AWindowThatNeverStartedClosesNothing) {
    controller.Exit("why");
    controller.Close();
    EXPECT_EQ(window.events, Strings{"end loops"});
    EXPECT_TRUE(Log().empty());
}

// Every tick runs the refresh first and keeps the clock going each second until the
// refresh has run; the plan then decides, here a planner that sleeps 40 seconds while
// nobody watches. The idle state follows only while the window is on the screen.
TEST_F(MainFrameControllerTest, TheClockTicksOncePerSecondAndThePlanDecidesAfterTheRefresh) {
    std::vector<bool> asked;
    controller.SetWakePlanner([&asked](std::int64_t now, bool watched) {
        asked.push_back(watched);
        return watched ? now + 1 : now + 40;
    });
    locks.state.caps = true;
    locks.state.scroll = true;
    controller.Started();
    controller.StartClock();
    EXPECT_EQ(window.events, Strings{ArmedFor(1)});
    EXPECT_TRUE(asked.empty());

    // Hidden in the tray: no idle state; the window plans after its refresh.
    window.events.clear();
    window.onRefresh = [this] { controller.ArmClock(); };
    controller.OnClockTick();
    EXPECT_EQ(window.events, (Strings{ArmedFor(1), "refresh", ArmedFor(40)}));
    EXPECT_EQ(asked, std::vector<bool>{false});
    // A timer that fires again in the second that ticked only plans.
    window.events.clear();
    controller.OnClockTick();
    EXPECT_EQ(window.events, Strings{ArmedFor(40)});

    // Shown: planned for who looks now, refreshed for them, and the idle state shows.
    window.hidden = false;
    window.events.clear();
    controller.OnWatchedChanged();
    controller.OnWatchedChanged();  // no change: nothing
    EXPECT_EQ(window.events, (Strings{ArmedFor(1), "refresh soon"}));
    clock.Advance(1);
    window.events.clear();
    controller.OnClockTick();
    EXPECT_EQ(window.events, (Strings{ArmedFor(1), "refresh", ArmedFor(1), "idle CAP||SCRL"}));
    // Minimized: planned again, nothing to refresh for.
    window.minimized = true;
    window.events.clear();
    controller.OnWatchedChanged();
    EXPECT_EQ(window.events, Strings{ArmedFor(40)});

    // A set wall clock ticks at once, planned against the new time.
    clock.Set(clock.Now().AddSeconds(-3600));
    window.events.clear();
    controller.OnWallClockChanged();
    EXPECT_EQ(window.events, (Strings{ArmedFor(1), "refresh", ArmedFor(40), "idle CAP||SCRL"}));

    // Closing: no tick, no plan.
    controller.Exit("");
    clock.Advance(1);
    window.events.clear();
    controller.OnClockTick();
    controller.OnWallClockChanged();
    controller.ArmClock();
    EXPECT_EQ(window.events, Strings{});
}

// Where no tray can hold the icon the window stays within reach: minimized on leaving the
// screen, into a tray that comes later, and back minimized when that tray goes.
TEST_F(MainFrameControllerTest, TheWindowLeavesTheScreenIntoATrayOrMinimized) {
    controller.Started();
    window.hidden = false;
    controller.LeaveScreen();
    EXPECT_EQ(window.events, Strings{"hide"});

    FakeWindow shellLess;
    shellLess.hidden = false;
    shellLess.trayAvailable = false;
    CMainFrameController fallback(engine, services, nullptr, shellLess);
    fallback.Started();
    fallback.LeaveScreen();
    shellLess.trayAvailable = true;
    fallback.OnTrayChanged();
    fallback.OnTrayChanged();  // announced again: no change
    shellLess.trayAvailable = false;
    fallback.OnTrayChanged();
    EXPECT_EQ(shellLess.events, (Strings{"minimize", "hide", "minimize"}));
    // Brought back by the user meanwhile: a tray that comes leaves it where it is.
    fallback.Restored();
    shellLess.trayAvailable = true;
    fallback.OnTrayChanged();
    EXPECT_EQ(shellLess.events.size(), 3u);
}
