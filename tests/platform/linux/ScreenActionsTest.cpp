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

TEST(MonitorPower, WithNeitherDpmsNorGnomeNothingHappensAndNothingBreaks) {
    TestEnvironment env;
    env.StartXvfb();
    env.StartSessionBus();
    Display display;
    CX11WindowSystem windows(display.ForServices());
    FakeScreenSaver saver;
    DesktopEngine desktop(windows, saver);

    QElapsedTimer timer;
    timer.start();
    desktop.engine.RunAction(9);
    desktop.engine.RunAction(14);
    EXPECT_GE(timer.elapsed(), 400);
    EXPECT_EQ(desktop.engine.events, (Strings{"confirm Power Monitor Off", "confirm Power Monitor On"}));
    EXPECT_TRUE(desktop.LogMessages().empty());
}
