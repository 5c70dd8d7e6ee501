// The real program on Qt's Wayland platform under a headless sway (no Xwayland): the
// window, screen and browser commands take the compositor's own routes.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <set>
#include <string>

#include "ProgramUnderTest.h"
#include "harness/KGlobalAccelPeer.h"
#include "harness/WaylandTestClient.h"

using namespace quillmere::test;

namespace {

const QString kAppId = QStringLiteral("org.quillmere.Quillmere");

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

    // Ctrl+Alt+S on the shut down.
    void StoreCtrlAltSForShutDown() {
        program.WriteSetting(QStringLiteral("ShutDown Computer Key"), 83);  // S
        program.WriteSetting(QStringLiteral("ShutDown Computer Mod"), 3);   // Ctrl+Alt
    }
};

}  // namespace

TEST_F(WaylandDesktop, CloseBrowsersAsksTheBrowsersWindowsThroughTheCompositor) {
    WaylandTestClient client(env, {"firefox:firefox", "esr:firefox-esr", "term:foot"});
    ChildProcess& copy = program.StartAndWait({});
    ASSERT_TRUE(sway.WaitForAppId(kAppId)) << copy.LogText().toStdString();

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

// KDE Plasma on Wayland: its global accelerator service holds the stored key, and the
// service's word that it was pressed runs the action, here with no time to wait in the
// countdown.
TEST_F(WaylandDesktop, OnKdePlasmaAStoredHotKeyIsAGlobalShortcutWhosePressRunsItsAction) {
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    const KGlobalAccelPeer kde(env);
    MockPeer logind = env.StartLogind();
    StoreCtrlAltSForShutDown();
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 0);
    ChildProcess& copy = program.StartAndWait({});
    const std::string action = "quillmere|ShutDown Computer|Quillmere|Shut Down Computer";
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        const std::vector<std::string> calls = kde.Calls();
        return std::find(calls.begin(), calls.end(), "setShortcut(" + action + ", 201326675, 2)") != calls.end();
    })) << copy.LogText().toStdString();

    kde.Press(QStringLiteral("quillmere"), QStringLiteral("ShutDown Computer"));
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return !logind.CallStrings("PowerOff").empty(); }, 20000))
        << program.Log() << copy.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("PowerOff"), std::vector<std::string>{"PowerOff(true)"});
}

// GNOME on Wayland: the stored key is a custom keybinding, and the command GNOME runs for
// it hands the action to the running copy.
TEST_F(WaylandDesktop, OnGnomeAStoredHotKeyIsAKeybindingWhoseCommandRunsItsAction) {
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"));
    env.SetVariable("GSETTINGS_BACKEND", QStringLiteral("keyfile"));
    env.SetVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    env.UnsetVariable("GSETTINGS_SCHEMA_DIR");
    MockPeer logind = env.StartLogind();
    StoreCtrlAltSForShutDown();
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 0);
    ChildProcess& copy = program.StartAndWait({});
    const QString binding = QStringLiteral(
        "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:"
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quillmere-1015/");
    const auto get = [&](const char* key) {
        return ProgramUnderTest::Run({QStringLiteral("gsettings"), QStringLiteral("get"), binding,
                                      QString::fromLatin1(key)})
            .trimmed();
    };
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return get("binding") == QLatin1String("'<Control><Alt>s'"); }))
        << copy.LogText().toStdString();

    // What GNOME runs for the key: the command, split as a shell does.
    const QString command = get("command");
    ASSERT_TRUE(command.size() > 2 && command.startsWith(QLatin1Char('\'')) && command.endsWith(QLatin1Char('\'')))
        << command.toStdString();
    ChildProcess& press =
        env.StartProcess({QStringLiteral("/bin/sh"), QStringLiteral("-c"), command.mid(1, command.size() - 2)});
    EXPECT_EQ(press.WaitForExit(20000), std::optional<int>(0)) << press.LogText().toStdString();
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return !logind.CallStrings("PowerOff").empty(); }))
        << program.Log() << copy.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("PowerOff"), std::vector<std::string>{"PowerOff(true)"});
}

// sway lets no program hold a global key: the stored keys stay stored, for a desktop that
// can hold them, and nothing tells the user that a key was refused.
TEST_F(WaylandDesktop, WhereNoProgramCanHoldAGlobalKeyTheStoredKeysAreKeptAndNoneIsRefused) {
    StoreCtrlAltSForShutDown();
    ChildProcess& copy = program.StartAndWait({});
    ASSERT_TRUE(sway.WaitForAppId(kAppId)) << copy.LogText().toStdString();
    EXPECT_EQ(sway.AppIds(), QStringList{kAppId});

    ASSERT_EQ(::kill(copy.Pid(), SIGTERM), 0);
    EXPECT_EQ(copy.WaitForExit(10000), std::optional<int>(0)) << copy.LogText().toStdString();
    const std::vector<std::string> messages = program.LogMessages();
    EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                             [](const std::string& line) { return line.rfind("Message Displayed", 0) == 0; }))
        << program.Log();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "Quillmere Closing...");
    // The file is saved at the end; its keys are the settings file's, spaces escaped.
    const QString settings = program.SettingsText();
    EXPECT_TRUE(settings.contains(QStringLiteral("ShutDown%20Computer%20Key=83\n")) &&
                settings.contains(QStringLiteral("ShutDown%20Computer%20Mod=3\n")))
        << settings.toStdString();
}
