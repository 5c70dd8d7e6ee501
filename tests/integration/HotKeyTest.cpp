#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"
#include "harness/KGlobalAccelPeer.h"
#include "platform/linux/X11KeyGrab.h"

using namespace quillmere::test;

namespace {

const QString kConfirmation = QStringLiteral("Quillmere - Action Confirmation");

constexpr std::uint32_t kKeySymS = 0x73;

// Whether the program holds Ctrl+Alt+S yet: its hot keys are registered after the start's
// first log line, and a key pressed before that reaches nobody. It grabs each combination
// with Caps Lock too, which this test never presses, all variants in one batch: once that
// one is taken, the others are.
bool ProgramHoldsCtrlAltS() {
    X11KeyGrab probe;
    const xcb_keycode_t key = probe.KeycodeOf(kKeySymS);
    const auto withCapsLock = static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK);
    if (!probe.Grab(key, withCapsLock))
        return true;
    probe.Ungrab(key, withCapsLock);
    return false;
}

struct HotKeys : ::testing::Test {
    // Ctrl+Alt+S on the shut down, with the confirmation switched off.
    void StoreCtrlAltSForShutDown() {
        program.WriteSetting(QStringLiteral("ShutDown Computer Key"), 83);  // S
        program.WriteSetting(QStringLiteral("ShutDown Computer Mod"), 3);   // Ctrl+Alt
        program.WriteSetting(QStringLiteral("Display Confirmation DialogBox"), 0);
    }
    // The countdown the hot key's action waits behind, cancelled with Escape.
    void CancelTheCountdown(const ChildProcess& copy) {
        QStringList dialogs;
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
            dialogs = program.FindWindows(kConfirmation);
            return dialogs.size() == 1;
        })) << program.Log()
            << copy.LogText().toStdString();
        program.SendKey(dialogs.first(), QStringLiteral("Escape"));
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows(kConfirmation).isEmpty(); }));
    }

    TestEnvironment env;
    ProgramUnderTest program{env};
};

}  // namespace

// A stored hot key works from start-up, in whatever program has the focus, and always asks
// first, even with the confirmation switched off.
TEST_F(HotKeys, AStoredHotKeyRunsItsActionBehindTheCountdown) {
    MockPeer logind = env.StartLogind();
    StoreCtrlAltSForShutDown();
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor(ProgramHoldsCtrlAltS)) << copy.LogText().toStdString();

    for (const bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "with NumLock on" : "with NumLock off");
        if (numLock)
            ProgramUnderTest::Run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Num_Lock")});
        ProgramUnderTest::Run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("ctrl+alt+s")});
        CancelTheCountdown(copy);
    }
    EXPECT_EQ(program.CountLogLines("Action\tShutDown Computer\tCancelled"), 2) << program.Log();
    EXPECT_TRUE(logind.CallStrings("PowerOff").empty());
    EXPECT_TRUE(copy.IsRunning());
}

// GNOME lets no program hold a key; the hot key becomes a binding of GNOME's settings that
// runs the program with the action's code, which the running copy runs behind its countdown.
TEST_F(HotKeys, OnGnomeAStoredHotKeyIsABindingWhoseCommandRunsItsActionBehindTheCountdown) {
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("ubuntu:GNOME"));
    env.SetVariable("GSETTINGS_BACKEND", QStringLiteral("keyfile"));
    env.SetVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    env.UnsetVariable("GSETTINGS_SCHEMA_DIR");
    MockPeer logind = env.StartLogind();
    StoreCtrlAltSForShutDown();
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const QString binding = QStringLiteral(
        "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding:"
        "/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/quillmere-1015/");
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return ProgramUnderTest::Run(
                   {QStringLiteral("gsettings"), QStringLiteral("get"), binding, QStringLiteral("binding")})
                   .trimmed() == QLatin1String("'<Control><Alt>s'");
    })) << copy.LogText().toStdString();
    // No grab of the X server's: GNOME holds the key.
    EXPECT_FALSE(ProgramHoldsCtrlAltS());

    // What GNOME's settings daemon runs when the key is pressed: the command, split as a
    // shell does; gsettings shows the text in single quotes.
    QString command =
        ProgramUnderTest::Run({QStringLiteral("gsettings"), QStringLiteral("get"), binding, QStringLiteral("command")})
            .trimmed();
    ASSERT_TRUE(command.startsWith(QLatin1Char('\'')) && command.endsWith(QLatin1Char('\''))) << command.toStdString();
    command = command.mid(1, command.size() - 2);
    EXPECT_TRUE(command.contains(QStringLiteral(QUILLMERE_BINARY)) && command.endsWith(QStringLiteral(" 1")))
        << command.toStdString();
    ChildProcess& press = env.StartProcess({QStringLiteral("/bin/sh"), QStringLiteral("-c"), command});
    CancelTheCountdown(copy);
    // Cancelled, as its exit status says.
    EXPECT_EQ(press.WaitForExit(10000), std::optional<int>(3)) << press.LogText().toStdString();
    EXPECT_EQ(program.CountLogLines("Action\tShutDown Computer\tCancelled"), 1) << program.Log();
    EXPECT_TRUE(logind.CallStrings("PowerOff").empty());
    EXPECT_TRUE(copy.IsRunning());
}

// KDE Plasma's global accelerator service holds the key; its press, told on the bus, runs
// the action behind its countdown.
TEST_F(HotKeys, OnKdeAStoredHotKeyIsAGlobalShortcutWhosePressRunsItsActionBehindTheCountdown) {
    env.SetVariable("XDG_CURRENT_DESKTOP", QStringLiteral("KDE"));
    const KGlobalAccelPeer kde(env);
    MockPeer logind = env.StartLogind();
    StoreCtrlAltSForShutDown();
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const std::string action = "quillmere|ShutDown Computer|Quillmere|Shut Down Computer";
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        const std::vector<std::string> calls = kde.Calls();
        return std::find(calls.begin(), calls.end(), "setShortcut(" + action + ", 201326675, 2)") != calls.end();
    })) << copy.LogText().toStdString();
    EXPECT_FALSE(ProgramHoldsCtrlAltS());

    kde.Press(QStringLiteral("quillmere"), QStringLiteral("ShutDown Computer"));
    CancelTheCountdown(copy);
    EXPECT_EQ(program.CountLogLines("Action\tShutDown Computer\tCancelled"), 1) << program.Log();
    EXPECT_TRUE(logind.CallStrings("PowerOff").empty());
    EXPECT_TRUE(copy.IsRunning());
}
