// The closing actions and monitor off and on through the real engine and
// CLinuxWindowSystem on a wlroots compositor: a headless sway with a Wayland client of the
// test's own standing in for the browsers; for the outputs' power, whose switching a
// headless sway cannot do, a compositor of the test's own that offers nothing else.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QThread>

#include "DesktopEngine.h"
#include "harness/TestEnvironment.h"
#include "harness/WaylandTestClient.h"
#include "platform/linux/LinuxWindowSystem.h"
#include "system/ActionResult.h"

using namespace quillmere;
using namespace quillmere::test;
using Labels = std::set<std::string>;
using Strings = std::vector<std::string>;

namespace {

bool WaitForLine(ChildProcess& child, const QString& line) {
    QElapsedTimer timer;
    timer.start();
    while (!child.LogText().split('\n').contains(line)) {
        if (!child.IsRunning() || timer.elapsed() > 10000)
            return false;
        QThread::msleep(20);
    }
    return true;
}

struct WaylandWorld {
    TestEnvironment env;
    FakeScreenSaver screenSaver;
    CLinuxWindowSystem windows;
    DesktopEngine desktop{windows, screenSaver};
};

// Firefox's app ids: Debian's, its ESR's, the Flatpak's, and one in other letters. (sway
// 1.7 tells nobody a window's parent, so a dialog of Firefox's is a window like the others
// there; a compositor that does tell leaves it alone, as X11 leaves an owned pop-up.)
const QStringList kDesktop = {"firefox:firefox", "esr:firefox-esr", "flatpak:org.mozilla.firefox", "capital:Firefox",
                              "term:foot"};

}  // namespace

TEST(WaylandActions, EachClosingActionAsksTheBrowsersWindowsByAppIdAndNoOther) {
    struct Case {
        ActionCode code;
        bool confirmed;
        Labels closed;
        Strings log;
    };
    const Case cases[] = {
        {15,
         true,
         {"firefox", "esr", "flatpak", "capital"},
         {"Action\tClose Firefox and Internet Explorer\tInitiated",
          "Action\tClose Firefox and Internet Explorer\tCompleted"}},
        {7, true, {}, {"Action\tClose All IE Windows\tInitiated", "Action\tClose All IE Windows\tCompleted"}},
        {15,
         false,
         {},
         {"Action\tClose Firefox and Internet Explorer\tInitiated",
          "Action\tClose Firefox and Internet Explorer\tCancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.confirmed ? "" : " cancelled"));
        WaylandWorld world;
        SwayCompositor& sway = world.env.StartSway();
        WaylandTestClient client(world.env, kDesktop);
        world.desktop.engine.confirmations = {c.confirmed};

        EXPECT_TRUE(world.windows.SeesWindows());
        const ActionResult result = world.desktop.engine.RunAction(c.code);

        EXPECT_EQ(client.WaitForCloses(c.closed), c.closed);
        EXPECT_EQ(result.outcome, c.confirmed ? ActionResult::Outcome::Done : ActionResult::Outcome::Cancelled);
        EXPECT_EQ(world.desktop.LogMessages(), c.log);
        // Asked, not killed: every window is still there.
        EXPECT_EQ(sway.AppIds().size(), kDesktop.size());
    }
}

// Each output is switched and its new mode awaited; an output the compositor will not give
// up, or one whose change it never reports, is a refusal in its words, not a silent success.
TEST(WaylandActions, MonitorOffAndOnSwitchEveryOutputOrSayWhyNot) {
    struct Case {
        const char* name;
        QStringList outputs;
        ActionCode code;
        Strings requests;
        unsigned error;  // 0: done, nothing logged
        std::string words;
    };
    const Case cases[] = {
        {"every output obeys", {"DP-1:obey", "HDMI-A-1:obey"}, 9, {"set DP-1 off", "set HDMI-A-1 off"}, 0, ""},
        {"already on: nothing to ask", {"DP-1:obey"}, 14, {}, 0, ""},
        {"one output refused",
         {"DP-1:obey", "HDMI-A-1:refuse"},
         9,
         {"set DP-1 off"},
         50,
         "The compositor refused to turn output HDMI-A-1 off."},
        {"no change reported",
         {"DP-1:silent"},
         9,
         {"set DP-1 off"},
         1460,
         "The compositor did not turn output DP-1 off within 2 seconds."},
        {"no output at all", {}, 9, {}, 50, "This desktop does not let programs turn the monitor off."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WaylandWorld world;
        ChildProcess& peer =
            world.env.StartProcess(QStringList{QStringLiteral(QUILLMERE_OUTPUT_POWER_PEER), "power-peer"} + c.outputs);
        ASSERT_TRUE(WaitForLine(peer, "ready")) << peer.LogText().toStdString();
        world.env.SetVariable("WAYLAND_DISPLAY", "power-peer");

        const ActionResult result = world.desktop.engine.RunAction(c.code);

        Strings requests;
        for (const QString& line : peer.LogText().split('\n')) {
            if (line.startsWith("set "))
                requests.push_back(line.toStdString());
        }
        EXPECT_EQ(requests, c.requests);
        if (c.error == 0) {
            EXPECT_EQ(result.outcome, ActionResult::Outcome::Done);
            EXPECT_EQ(world.desktop.LogMessages(), Strings{});
            continue;
        }
        const std::string head = "Last Action " + std::to_string(c.code);
        EXPECT_EQ(world.desktop.LogMessages(),
                  (Strings{head + "\tCould not be Initiated\tLast Error " + std::to_string(c.error),
                           head + "\tSystem Message\t" + c.words}));
        EXPECT_EQ(result.outcome, ActionResult::Outcome::Refused);
        EXPECT_NE(result.reason.find(c.words), std::string::npos) << result.reason;
        EXPECT_EQ(world.desktop.fakes.notifier.Bodies(), Strings{result.reason});
    }
}
