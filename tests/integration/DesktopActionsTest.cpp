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
