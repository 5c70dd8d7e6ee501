// The real program acts on the other programs' windows and on the X server's screen
// saver of its display.

#include <gtest/gtest.h>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"
#include "harness/X11TestClient.h"

using namespace quillmere::test;

namespace {

bool XScreenSaverOn() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    xcb_screensaver_query_info_reply_t* info =
        xcb_connection_has_error(c)
            ? nullptr
            : xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, it.data->root), nullptr);
    const bool on = info && info->state == XCB_SCREENSAVER_STATE_ON;
    std::free(info);
    xcb_disconnect(c);
    return on;
}

}  // namespace

TEST(DesktopActions, ClosesTheBrowsersWindowsAndStartsAndStopsTheScreenSaver) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    X11TestClient client(
        env, {"ie:iexplore:IEFrame", "popup:iexplore:IEFrame:t", "firefox:Navigator:firefox", "term:xterm:XTerm"});

    ChildProcess& copy = program.Start({QStringLiteral("1015")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tClose Firefox and Internet Explorer\tCompleted");
    })) << copy.LogText().toStdString();
    EXPECT_EQ(client.WaitForCloses({"ie", "firefox"}), (std::set<std::string>{"ie", "firefox"}));

    // The session has no screen saver service: the X server's own.
    for (const bool on : {true, false}) {
        ChildProcess& second = program.Start({on ? QStringLiteral("16") : QStringLiteral("17")});
        ASSERT_EQ(second.WaitForExit(10000), 0) << second.LogText().toStdString();
        EXPECT_EQ(XScreenSaverOn(), on);
    }
    EXPECT_TRUE(copy.IsRunning());
}

// A desktop that gives programs no way to close windows, turn the monitor off or run the
// screen saver (offscreen stands in for a Wayland compositor other than GNOME's: no X
// server, no service on the bus): each such command says so, to the log, to the user and
// to a second start, instead of doing nothing or claiming Completed.
TEST(DesktopActions, WhereTheDesktopHasNoWayTheCommandsSaySo) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    MockPeer notifications =
        env.StartTemplate(TestEnvironment::Bus::Session, "notification_daemon", "org.freedesktop.Notifications",
                          "/org/freedesktop/Notifications", "org.freedesktop.Notifications");
    ChildProcess& copy = program.StartAndWait({QStringLiteral("1009")});
    const std::string monitor = "This desktop does not let programs turn the monitor off.";
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Last Action 9\tSystem Message\t" + monitor) == 1;
    })) << program.Log()
        << copy.LogText().toStdString();

    ChildProcess& second = program.Start({QStringLiteral("1015")});
    const auto exit = second.WaitForExit(20000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 2);
    const std::string windows = "This desktop does not let programs close other programs' windows.";
    EXPECT_TRUE(second.LogText().contains(QString::fromStdString("the action was refused: " + windows)))
        << second.LogText().toStdString();
    for (const char* code : {"16", "17"})
        EXPECT_EQ(program.Start({QStringLiteral("%1").arg(QLatin1String(code))}).WaitForExit(20000), 2);

    EXPECT_EQ(program.LogMessages(),
              (std::vector<std::string>{
                  "Quillmere Starting...", "Last Action 9\tCould not be Initiated\tLast Error 50",
                  "Last Action 9\tSystem Message\t" + monitor, "Action\tClose Firefox and Internet Explorer\tInitiated",
                  "Last Action 15\tCould not be Initiated\tLast Error 50", "Last Action 15\tSystem Message\t" + windows,
                  "Last Action 16\tCould not be Initiated\tLast Error 50",
                  "Last Action 16\tSystem Message\tThis desktop does not let programs start the screen saver.",
                  "Last Action 17\tCould not be Initiated\tLast Error 50",
                  "Last Action 17\tSystem Message\tThis desktop does not let programs stop the screen saver."}));
    EXPECT_EQ(notifications.CallStrings("Notify").size(), 4u);
    EXPECT_TRUE(copy.IsRunning());
}

namespace {

// Runs the code in a second start; its exit status.
int SecondStart(ProgramUnderTest& program, const char* code) {
    ChildProcess& second = program.Start({QLatin1String(code)});
    const auto exit = second.WaitForExit(20000);
    EXPECT_TRUE(exit.has_value()) << code;
    return exit.value_or(-1);
}

}  // namespace

// KDE Plasma on Wayland, with no X server for the program: KWin closes the browsers by the
// program's script, PowerDevil turns the monitor off (nothing turns it on but the user),
// and KDE's screen locker starts but will not stop for a program. Its services are
// python-dbusmock peers speaking their interfaces, as they cannot run headless.
TEST(DesktopActions, OnKdePlasmaWaylandEachCommandTakesKdesOwnRoute) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    env.SetVariable("XDG_SESSION_TYPE", QStringLiteral("wayland"));
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    MockPeer kwin = env.StartSessionObject("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting");
    kwin.AddMethod(QString(), "loadScript", "ss", "i",
                   "self.AddObject('/0', 'org.kde.kwin.Script', {}, [('run', '', '', '')]); ret = 0");
    kwin.AddMethod(QString(), "unloadScript", "s", "b", "ret = True");
    const MockPeer script(kwin.BusAddress(), kwin.BusName(), QStringLiteral("/0"),
                          QStringLiteral("org.kde.kwin.Script"));
    env.StartSessionObject("org.kde.Solid.PowerManagement", "/org/kde/Solid/PowerManagement",
                           "org.kde.Solid.PowerManagement");
    MockPeer shortcuts = env.StartSessionObject("org.kde.kglobalaccel", "/component/org_kde_powerdevil",
                                                "org.kde.kglobalaccel.Component");
    shortcuts.AddMethod(QString(), "shortcutNames", "", "as", "ret = ['Turn Off Screen']");
    shortcuts.AddMethod(QString(), "invokeShortcut", "s", "", "");
    MockPeer locker = env.StartSessionObject("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                             "org.freedesktop.ScreenSaver");
    locker.AddMethod(QString(), "SetActive", "b", "b", "ret = args[0]");
    locker.AddMethod(QString(), "GetActive", "", "b", "ret = True");

    ChildProcess& copy = program.StartAndWait({QStringLiteral("1015")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tClose Firefox and Internet Explorer\tCompleted") == 1;
    })) << program.Log()
        << copy.LogText().toStdString();
    EXPECT_EQ(SecondStart(program, "1009"), 0);
    EXPECT_EQ(SecondStart(program, "1014"), 2);
    EXPECT_EQ(SecondStart(program, "16"), 0);
    EXPECT_EQ(SecondStart(program, "17"), 2);

    EXPECT_EQ(kwin.CallStrings("loadScript").size(), 1u);
    EXPECT_EQ(script.CallStrings(), std::vector<std::string>{"run()"});
    EXPECT_EQ(shortcuts.CallStrings("invokeShortcut"), std::vector<std::string>{"invokeShortcut(Turn Off Screen)"});
    EXPECT_EQ(locker.CallStrings("SetActive"), (std::vector<std::string>{"SetActive(true)", "SetActive(false)"}));
    EXPECT_EQ(program.CountLogLines("Last Action 14\tCould not be Initiated\tLast Error 50"), 1);
    EXPECT_EQ(program.CountLogLines("Last Action 17\tCould not be Initiated\tLast Error 50"), 1);
    EXPECT_TRUE(copy.IsRunning());
}

// GNOME on Wayland, with no X server for the program: Mutter's display configuration
// turns the monitor off and on, GNOME Shell's screen saver service starts and stops the
// screen saver (GNOME's org.freedesktop.ScreenSaver takes only idle inhibitions), and
// closing the browsers says that GNOME gives programs no way.
TEST(DesktopActions, OnGnomeWaylandEachCommandTakesGnomesOwnRouteOrSaysThereIsNone) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    env.SetVariable("XDG_SESSION_TYPE", QStringLiteral("wayland"));
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"));
    MockPeer mutter = env.StartSessionObject("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                             "org.gnome.Mutter.DisplayConfig");
    // The property's setter, so that each request is logged.
    mutter.AddMethod(QStringLiteral("org.freedesktop.DBus.Properties"), "Set", "ssv", "", "");
    MockPeer shell = env.StartSessionObject("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver");
    shell.AddMethod(QString(), "SetActive", "b", "", "");
    shell.AddMethod(QString(), "GetActive", "", "b", "ret = True");
    MockPeer proxy = env.StartSessionObject("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                            "org.freedesktop.ScreenSaver");
    proxy.AddMethod(QString(), "SetActive", "b", "b",
                    "raise dbus.exceptions.DBusException('Only idle inhibitions are taken here', "
                    "name='org.freedesktop.DBus.Error.NotSupported')");

    ChildProcess& copy = program.StartAndWait({QStringLiteral("1009")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return mutter.CallStrings("Set").size() == 1; }))
        << program.Log() << copy.LogText().toStdString();
    EXPECT_EQ(SecondStart(program, "1014"), 0);
    EXPECT_EQ(SecondStart(program, "16"), 0);
    EXPECT_EQ(SecondStart(program, "17"), 0);
    EXPECT_EQ(SecondStart(program, "1015"), 2);

    EXPECT_EQ(mutter.CallStrings("Set"),
              (std::vector<std::string>{"Set(org.gnome.Mutter.DisplayConfig, PowerSaveMode, 3)",
                                        "Set(org.gnome.Mutter.DisplayConfig, PowerSaveMode, 0)"}));
    EXPECT_EQ(shell.CallStrings(), (std::vector<std::string>{"SetActive(true)", "GetActive()", "SetActive(false)"}));
    EXPECT_TRUE(proxy.CallStrings().empty());
    EXPECT_EQ(program.CountLogLines(
                  "Last Action 15\tSystem Message\tThis desktop does not let programs close other programs' windows."),
              1);
    EXPECT_TRUE(copy.IsRunning());
}
