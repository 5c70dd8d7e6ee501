#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"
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
    TestEnvironment env;
    ProgramUnderTest program{env};
};

}  // namespace

// A stored hot key works from start-up, in whatever program has the focus, and always asks
// first, even with the confirmation switched off.
TEST_F(HotKeys, AStoredHotKeyRunsItsActionBehindTheCountdown) {
    MockPeer logind = env.StartLogind();
    program.WriteSetting(QStringLiteral("ShutDown Computer Key"), 83);  // S
    program.WriteSetting(QStringLiteral("ShutDown Computer Mod"), 3);   // Ctrl+Alt
    program.WriteSetting(QStringLiteral("Display Confirmation DialogBox"), 0);
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor(ProgramHoldsCtrlAltS)) << copy.LogText().toStdString();

    for (const bool numLock : {false, true}) {
        SCOPED_TRACE(numLock ? "with NumLock on" : "with NumLock off");
        if (numLock)
            ProgramUnderTest::Run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Num_Lock")});
        ProgramUnderTest::Run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("ctrl+alt+s")});
        QStringList dialogs;
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
            dialogs = program.FindWindows(kConfirmation);
            return dialogs.size() == 1;
        })) << program.Log()
            << copy.LogText().toStdString();
        program.SendKey(dialogs.first(), QStringLiteral("Escape"));
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows(kConfirmation).isEmpty(); }));
    }
    EXPECT_EQ(program.CountLogLines("Action\tShutDown Computer\tCancelled"), 2) << program.Log();
    EXPECT_TRUE(logind.CallStrings("PowerOff").empty());
    EXPECT_TRUE(copy.IsRunning());
}
