// The real program on Qt's Wayland platform under a headless sway (no Xwayland): the
// window, screen and browser commands take the compositor's own routes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProgramUnderTest.h"
#include "harness/WaylandTestClient.h"

using namespace quillmere::test;

namespace {

struct WaylandDesktop : ::testing::Test {
    TestEnvironment env;
    ProgramUnderTest program{env, ProgramUnderTest::Screen::Wayland};
    SwayCompositor& sway = *env.Sway();

    // A second start that hands the code to the running copy; its exit status.
    int Run(const char* code, QString* said = nullptr) {
        ChildProcess& second = program.Start({QString::fromLatin1(code)});
        const std::optional<int> status = second.WaitForExit(20000);
        if (said)
            *said = second.LogText();
        return status.value_or(-1);
    }
};

}  // namespace

TEST_F(WaylandDesktop, CloseBrowsersAsksTheBrowsersWindowsThroughTheCompositor) {
    WaylandTestClient client(env, {"firefox:firefox", "esr:firefox-esr", "term:foot"});
    ChildProcess& copy = program.StartAndWait({});
    ASSERT_TRUE(sway.WaitForAppId("org.quillmere.Quillmere")) << copy.LogText().toStdString();

    EXPECT_EQ(Run("1015"), 0);
    EXPECT_EQ(client.WaitForCloses({"firefox", "esr"}), (std::set<std::string>{"firefox", "esr"}));
    EXPECT_EQ(program.CountLogLines("Action\tClose Firefox and Internet Explorer\tCompleted"), 1);
    EXPECT_TRUE(copy.IsRunning());
}

// sway's headless output cannot be powered down: the request reaches the compositor through
// output power management, the output stays on, and the program says so instead of
// claiming it done. Monitor on finds the output on and asks nothing.
TEST_F(WaylandDesktop, MonitorOffGoesToTheCompositorAndItsFailureIsTold) {
    ChildProcess& copy = program.StartAndWait({});
    QString said;
    EXPECT_EQ(Run("1009", &said), 2);
    const std::string words = "The compositor did not turn output HEADLESS-1 off within 2 seconds.";
    EXPECT_TRUE(said.contains(QString::fromStdString(words))) << said.toStdString();
    EXPECT_TRUE(sway.Log().contains("Turning off output HEADLESS-1")) << sway.Log().right(3000).toStdString();
    EXPECT_EQ(sway.OutputsPowered(), (std::map<QString, bool>{{"HEADLESS-1", true}}));
    EXPECT_EQ(Run("1014"), 0);

    // With no notification service, the notice is a box that does not wait.
    EXPECT_EQ(
        program.LogMessages(),
        (std::vector<std::string>{"Quillmere Starting...", "Last Action 9\tCould not be Initiated\tLast Error 1460",
                                  "Last Action 9\tSystem Message\t" + words,
                                  "Message Displayed\tPower Monitor Off could not be initiated: " + words}));
    EXPECT_TRUE(copy.IsRunning());
}

// wlroots gives programs no screen saver to start or stop; with no screen saver service on
// the bus either, the program says so.
TEST_F(WaylandDesktop, TheScreenSaverSaysThereIsNoWay) {
    program.StartAndWait({});
    QString said;
    EXPECT_EQ(Run("16", &said), 2);
    EXPECT_TRUE(said.contains("This desktop does not let programs start the screen saver.")) << said.toStdString();
}
