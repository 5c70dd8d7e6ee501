// The screen saver and monitor actions through the real engine, CLinuxScreenSaver and
// CX11WindowSystem: the session's services as python-dbusmock peers, the X server's own
// screen saver on Xvfb.

#include <gtest/gtest.h>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTimer>

#include "DesktopEngine.h"
#include "harness/TestEnvironment.h"
#include "platform/linux/LinuxScreenSaver.h"
#include "platform/linux/X11WindowSystem.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

// A connection of the test's own to its display, for the services and for looking.
class Display {
public:
    Display() {
        c_ = xcb_connect(nullptr, &screen_);
        if (xcb_connection_has_error(c_))
            throw std::runtime_error("cannot connect to the test display");
    }
    ~Display() { xcb_disconnect(c_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    CX11Display ForServices() const { return CX11Display(c_, screen_); }

    // The X server's screen saver is on.
    bool SaverOn() const {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        xcb_screensaver_query_info_reply_t* info =
            xcb_screensaver_query_info_reply(c_, xcb_screensaver_query_info(c_, it.data->root), nullptr);
        const bool on = info && info->state == XCB_SCREENSAVER_STATE_ON;
        std::free(info);
        return on;
    }

private:
    xcb_connection_t* c_ = nullptr;
    int screen_ = 0;
};

std::optional<int> PowerSaveMode(const MockPeer& mutter) {
    std::optional<int> mode;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(mutter.BusAddress(), QStringLiteral("mutter-reader"));
        QDBusMessage get =
            QDBusMessage::createMethodCall(mutter.BusName(), mutter.ObjectPath(),
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << mutter.Interface() << QStringLiteral("PowerSaveMode");
        const QDBusMessage reply = bus.call(get, QDBus::Block, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            mode = reply.arguments().first().value<QDBusVariant>().variant().toInt();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("mutter-reader"));
    return mode;
}

struct PeerCase {
    bool reportsActive;
    Strings calls;
};

}  // namespace

TEST(ScreenSaver, TheSessionsServiceStartsItAndStopsItWhenItRuns) {
    const std::vector<PeerCase> cases = {
        {true, {"SetActive(true)", "GetActive()", "SetActive(false)"}},
        {false, {"SetActive(true)", "GetActive()"}},
    };
    for (const PeerCase& test : cases) {
        SCOPED_TRACE(test.reportsActive ? "reports active" : "reports inactive");
        TestEnvironment env;
        env.StartSessionBus();
        MockPeer peer = env.StartSessionObject("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                               "org.freedesktop.ScreenSaver");
        peer.AddMethod(QString(), "SetActive", "b", "b", "ret = True");
        peer.AddMethod(QString(), "GetActive", "", "b", test.reportsActive ? "ret = True" : "ret = False");
        CX11WindowSystem windows;
        CLinuxScreenSaver saver;
        DesktopEngine desktop(windows, saver);

        desktop.engine.RunAction(16);
        desktop.engine.RunAction(17);

        EXPECT_EQ(peer.CallStrings(), test.calls);
        // Neither confirmed nor logged; no message.
        EXPECT_TRUE(desktop.engine.events.empty());
        EXPECT_TRUE(desktop.LogMessages().empty());
    }
}

TEST(ScreenSaver, WithoutTheServiceTheXServersOwnTurnsOnAndOff) {
    TestEnvironment env;
    env.StartXvfb();
    env.StartSessionBus();
    Display display;
    CX11WindowSystem windows;
    CLinuxScreenSaver saver(display.ForServices());
    DesktopEngine desktop(windows, saver);

    // Nothing runs: nothing to stop, nothing to say.
    desktop.engine.RunAction(17);
    EXPECT_FALSE(display.SaverOn());
    desktop.engine.RunAction(16);
    EXPECT_TRUE(display.SaverOn());
    std::string error;
    EXPECT_TRUE(saver.IsRunning(error));
    EXPECT_EQ(error, "");
    desktop.engine.RunAction(17);
    EXPECT_FALSE(display.SaverOn());
    EXPECT_TRUE(desktop.engine.events.empty());
}

// No X server and no service on the bus (a Wayland compositor other than GNOME's): the
// screen saver and monitor actions cannot be done there, and say so.
TEST(ScreenSaver, WithNeitherAnXServerNorTheServiceTheActionsSayTheDesktopHasNoWay) {
    TestEnvironment env;
    env.StartSessionBus();
    CX11WindowSystem windows;
    CLinuxScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    desktop.engine.RunAction(16);
    desktop.engine.RunAction(17);
    desktop.engine.RunAction(1009);

    const std::string start = "This desktop does not let programs start the screen saver.";
    const std::string stop = "This desktop does not let programs stop the screen saver.";
    const std::string monitor = "This desktop does not let programs turn the monitor off.";
    EXPECT_EQ(
        desktop.LogMessages(),
        (Strings{"Last Action 16\tCould not be Initiated\tLast Error 50", "Last Action 16\tSystem Message\t" + start,
                 "Last Action 17\tCould not be Initiated\tLast Error 50", "Last Action 17\tSystem Message\t" + stop,
                 "Last Action 9\tCould not be Initiated\tLast Error 50", "Last Action 9\tSystem Message\t" + monitor}));
    EXPECT_EQ(desktop.fakes.notifier.Bodies(), (Strings{start, stop, monitor}));
    EXPECT_TRUE(desktop.engine.events.empty());
}

// GNOME Shell's own service, not org.freedesktop.ScreenSaver, which on GNOME only takes
// idle inhibitions (gnome-settings-daemon's proxy answers NotSupported to the rest).
TEST(ScreenSaver, OnGnomeTheShellsServiceStartsAndStopsIt) {
    TestEnvironment env;
    env.StartSessionBus();
    MockPeer shell = env.StartSessionObject("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver");
    shell.AddMethod(QString(), "SetActive", "b", "", "");
    shell.AddMethod(QString(), "GetActive", "", "b", "ret = True");
    MockPeer proxy = env.StartSessionObject("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                            "org.freedesktop.ScreenSaver");
    for (const char* method : {"SetActive", "GetActive"})
        proxy.AddMethod(QString(), method, method == std::string("SetActive") ? "b" : "", "b",
                        "raise dbus.exceptions.DBusException('Only idle inhibitions are taken here', "
                        "name='org.freedesktop.DBus.Error.NotSupported')");
    CX11WindowSystem windows;
    CLinuxScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    EXPECT_EQ(desktop.engine.RunAction(16).outcome, ActionResult::Outcome::Done);
    EXPECT_EQ(desktop.engine.RunAction(17).outcome, ActionResult::Outcome::Done);

    EXPECT_EQ(shell.CallStrings(), (Strings{"SetActive(true)", "GetActive()", "SetActive(false)"}));
    EXPECT_TRUE(proxy.CallStrings().empty());
    EXPECT_TRUE(desktop.LogMessages().empty());
}

// What the session's services answer when they will not: KDE's screen locker answers
// SetActive(false) with false (only the user ends it, by unlocking), a service may refuse
// outright, and GNOME's inhibition-only name with no X server leaves no way at all.
TEST(ScreenSaver, ARefusalOfTheSessionsServiceIsTold) {
    struct Case {
        const char* name;
        ActionCode code;
        QString setActive;  // the peer's answer to SetActive
        Strings logged;
    };
    const std::string declined =
        "The session's screen saver (org.freedesktop.ScreenSaver) would not stop; it ends "
        "when you unlock it.";
    const Case cases[] = {
        {"KDE's locker stops only for the user",
         17,
         "ret = args[0]",
         {"Last Action 17\tCould not be Initiated\tLast Error 50", "Last Action 17\tSystem Message\t" + declined}},
        {"refused outright",
         16,
         "raise dbus.exceptions.DBusException('Locking is disabled', name='org.freedesktop.DBus.Error.AccessDenied')",
         {"Last Action 16\tCould not be Initiated\tLast Error 5",
          "Last Action 16\tSystem Message\tLocking is disabled"}},
        {"only idle inhibitions",
         16,
         "raise dbus.exceptions.DBusException('Only idle inhibitions are taken here', "
         "name='org.freedesktop.DBus.Error.NotSupported')",
         {"Last Action 16\tCould not be Initiated\tLast Error 1722",
          "Last Action 16\tSystem Message\tNo screen saver service of the session takes the request, and there is no "
          "X server."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        env.StartSessionBus();
        MockPeer peer = env.StartSessionObject("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                               "org.freedesktop.ScreenSaver");
        peer.AddMethod(QString(), "SetActive", "b", "b", c.setActive);
        peer.AddMethod(QString(), "GetActive", "", "b", "ret = True");
        CX11WindowSystem windows;
        CLinuxScreenSaver saver;
        DesktopEngine desktop(windows, saver);

        EXPECT_EQ(desktop.engine.RunAction(c.code).outcome, ActionResult::Outcome::Refused);

        EXPECT_EQ(desktop.LogMessages(), c.logged);
        EXPECT_EQ(desktop.fakes.notifier.Bodies().size(), 1u);
    }
}

// A service that starts the screen saver but cannot tell whether it runs, and no X server
// to ask: Stop says that it cannot tell, in a warning box.
TEST(ScreenSaver, WhenNothingCanTellStopSaysSoInAWarningBox) {
    TestEnvironment env;
    env.StartSessionBus();
    MockPeer peer = env.StartSessionObject("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver",
                                           "org.freedesktop.ScreenSaver");
    peer.AddMethod(QString(), "SetActive", "b", "b", "ret = True");
    CX11WindowSystem windows;
    CLinuxScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    desktop.engine.RunAction(16);
    desktop.engine.RunAction(17);

    EXPECT_EQ(peer.CallStrings("SetActive"), Strings{"SetActive(true)"});
    EXPECT_EQ(desktop.engine.events,
              (Strings{std::string("message Quillmere 48 ") + CLinuxScreenSaver::kUnknownStateText}));
    EXPECT_TRUE(desktop.LogMessages().empty());
}

// Xvfb has no DPMS: GNOME's display configuration takes the request, once the pause for
// the confirmation's window is over; the program's events are served meanwhile.
TEST(MonitorPower, WithoutDpmsGnomesDisplayConfigTurnsItOffAfterThePause) {
    TestEnvironment env;
    env.StartXvfb();
    env.StartSessionBus();
    MockPeer mutter = env.StartSessionObject("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                             "org.gnome.Mutter.DisplayConfig");
    mutter.CallMock("AddProperty", {QString(), QStringLiteral("PowerSaveMode"), QVariant::fromValue(QDBusVariant(0))});
    Display display;
    CX11WindowSystem windows(display.ForServices());
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    std::optional<int> duringPause;
    QTimer::singleShot(100, [&] { duringPause = PowerSaveMode(mutter); });
    QElapsedTimer timer;
    timer.start();
    desktop.engine.RunAction(9);
    EXPECT_GE(timer.elapsed(), 200);
    EXPECT_EQ(duringPause, 0);
    EXPECT_EQ(PowerSaveMode(mutter), 3);

    desktop.engine.RunAction(14);
    EXPECT_EQ(PowerSaveMode(mutter), 0);
    EXPECT_EQ(desktop.engine.events, (Strings{"confirm Power Monitor Off", "confirm Power Monitor On"}));
    EXPECT_TRUE(desktop.LogMessages().empty());
}

// GNOME on Wayland: no X server, and its display configuration is the way.
TEST(MonitorPower, WithoutAnXServerGnomesDisplayConfigIsTheWay) {
    TestEnvironment env;
    env.StartSessionBus();
    MockPeer mutter = env.StartSessionObject("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                             "org.gnome.Mutter.DisplayConfig");
    mutter.CallMock("AddProperty", {QString(), QStringLiteral("PowerSaveMode"), QVariant::fromValue(QDBusVariant(0))});
    CX11WindowSystem windows;
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    EXPECT_EQ(desktop.engine.RunAction(1009).outcome, ActionResult::Outcome::Done);
    EXPECT_EQ(PowerSaveMode(mutter), 3);
    EXPECT_TRUE(desktop.LogMessages().empty());
}

// An X server without DPMS (Xvfb) and no display service of the desktop: no way, said
// before any countdown rather than doing nothing and claiming it.
TEST(MonitorPower, WithNeitherDpmsNorADesktopServiceTheActionSaysTheDesktopHasNoWay) {
    TestEnvironment env;
    env.StartXvfb();
    env.StartSessionBus();
    Display display;
    CX11WindowSystem windows(display.ForServices());
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    EXPECT_EQ(desktop.engine.RunAction(9).outcome, ActionResult::Outcome::Refused);
    EXPECT_TRUE(desktop.engine.events.empty());
    EXPECT_EQ(desktop.LogMessages(),
              (Strings{"Last Action 9\tCould not be Initiated\tLast Error 50",
                       "Last Action 9\tSystem Message\tThis desktop does not let programs turn the monitor off."}));
}

TEST(MonitorPower, GnomesRefusalIsTold) {
    TestEnvironment env;
    env.StartSessionBus();
    MockPeer mutter = env.StartSessionObject("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                                             "org.gnome.Mutter.DisplayConfig");
    mutter.AddMethod(QStringLiteral("org.freedesktop.DBus.Properties"), "Set", "ssv", "",
                     "raise dbus.exceptions.DBusException('Power save mode is locked', "
                     "name='org.freedesktop.DBus.Error.AccessDenied')");
    CX11WindowSystem windows;
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    const ActionResult result = desktop.engine.RunAction(1009);

    EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
    EXPECT_EQ(result.reason, "Power Monitor Off could not be initiated: Power save mode is locked");
    EXPECT_EQ(mutter.CallStrings("Set"), Strings{"Set(org.gnome.Mutter.DisplayConfig, PowerSaveMode, 3)"});
    EXPECT_EQ(desktop.LogMessages(), (Strings{"Last Action 9\tCould not be Initiated\tLast Error 5",
                                              "Last Action 9\tSystem Message\tPower save mode is locked"}));
}

namespace {

// KDE Plasma's power management and its global shortcut service, which carries
// PowerDevil's "Turn Off Screen" action to other programs.
struct KdeMonitorPeers {
    explicit KdeMonitorPeers(TestEnvironment& env, const QString& names)
        : powerDevil(env.StartSessionObject("org.kde.Solid.PowerManagement", "/org/kde/Solid/PowerManagement",
                                            "org.kde.Solid.PowerManagement")),
          shortcuts(env.StartSessionObject("org.kde.kglobalaccel", "/component/org_kde_powerdevil",
                                           "org.kde.kglobalaccel.Component")) {
        shortcuts.AddMethod(QString(), "shortcutNames", "", "as", "ret = " + names);
        shortcuts.AddMethod(QString(), "invokeShortcut", "s", "", "");
    }
    MockPeer powerDevil;
    MockPeer shortcuts;
};

}  // namespace

TEST(MonitorPower, KdeTurnsItOffThroughPowerDevilsActionAndHasNoWayToTurnItOn) {
    TestEnvironment env;
    env.StartSessionBus();
    KdeMonitorPeers kde(env, "['Turn Off Screen', 'Increase Screen Brightness']");
    CX11WindowSystem windows;
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    EXPECT_EQ(desktop.engine.RunAction(9).outcome, ActionResult::Outcome::Done);
    EXPECT_EQ(desktop.engine.RunAction(14).outcome, ActionResult::Outcome::Refused);

    EXPECT_EQ(kde.shortcuts.CallStrings(), (Strings{"shortcutNames()", "invokeShortcut(Turn Off Screen)"}));
    EXPECT_EQ(desktop.engine.events, Strings{"confirm Power Monitor Off"});
    EXPECT_EQ(desktop.LogMessages(),
              (Strings{"Last Action 14\tCould not be Initiated\tLast Error 50",
                       "Last Action 14\tSystem Message\tThis desktop does not let programs turn the monitor on."}));
}

// Invoking a shortcut the component lacks would do nothing and say nothing.
TEST(MonitorPower, WithoutPowerDevilsActionKdeSaysSo) {
    TestEnvironment env;
    env.StartSessionBus();
    KdeMonitorPeers kde(env, "dbus.Array([], signature='s')");
    CX11WindowSystem windows;
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    EXPECT_EQ(desktop.engine.RunAction(1009).outcome, ActionResult::Outcome::Refused);

    EXPECT_EQ(kde.shortcuts.CallStrings(), Strings{"shortcutNames()"});
    EXPECT_EQ(desktop.LogMessages(), (Strings{"Last Action 9\tCould not be Initiated\tLast Error 50",
                                              "Last Action 9\tSystem Message\tKDE's power management offers no "
                                              "\"Turn Off Screen\" action here."}));
}
