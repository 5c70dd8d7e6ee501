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
