// System-wide hot keys as X key grabs, on the test's own Xvfb with the program on the xcb
// platform; key presses come from xdotool, another program's grabs from a connection of
// the test's own.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <string>
#include <vector>

#include "X11KeyGrab.h"
#include "platform/linux/X11HotKeys.h"

using namespace quillmere;
using namespace quillmere::test;
using Ids = std::vector<int>;

namespace {

constexpr unsigned kVkS = 83;
constexpr unsigned kCtrlAlt = hotkey::kModControl | hotkey::kModAlt;
constexpr std::uint32_t kKeySymS = 's';
constexpr std::uint16_t kXCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

void Xdotool(const QStringList& arguments) {
    QProcess xdotool;
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(30000) && xdotool.exitCode() == 0)
        << "xdotool " << arguments.join(QLatin1Char(' ')).toStdString() << ": " << xdotool.readAll().toStdString();
}

// Serves the event loop for a while, or until the count of ids is reached.
Ids Serve(const Ids& ids, std::size_t count, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (ids.size() < count && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return ids;
}

class X11HotKeysTest : public ::testing::Test {
protected:
    X11HotKeysTest() {
        hotKeys.SetHandler([this](int id) { pressed.push_back(id); });
    }

    // Presses the keys and returns the ids that reached the handler meanwhile; a key that
    // should reach none is given the full time to show up anyway.
    Ids Press(const QString& keys, std::size_t expected = 1) {
        pressed.clear();
        Xdotool({QStringLiteral("key"), keys});
        return Serve(pressed, expected == 0 ? 1 : expected, expected == 0 ? 500 : 10000);
    }

    CX11HotKeys hotKeys;
    Ids pressed;
};

}  // namespace

TEST_F(X11HotKeysTest, PressedHotKeyReachesTheHandlerWithItsIdWhateverTheLocks) {
    struct Case {
        HotKeyCombination combination;
        const char* keys;
    };
    const Case cases[] = {
        {{kVkS, kCtrlAlt}, "ctrl+alt+s"},
        {{0x74, hotkey::kModShift}, "shift+F5"},                             // VK_F5
        {{0x7B, hotkey::kModControl}, "ctrl+F12"},                           // VK_F12
        {{0xBD, hotkey::kModControl}, "ctrl+minus"},                         // VK_OEM_MINUS
        {{0xDE, kCtrlAlt}, "ctrl+alt+apostrophe"},                           // VK_OEM_7
        {{0x25, hotkey::kModWin | hotkey::kModControl}, "super+ctrl+Left"},  // VK_LEFT
        {{0x6B, hotkey::kModAlt}, "alt+KP_Add"},                             // VK_ADD
        {{0x32, hotkey::kModShift | hotkey::kModAlt}, "shift+alt+2"},
        {{0x0D, hotkey::kModControl}, "ctrl+Return"},
    };
    EXPECT_TRUE(hotKeys.Available());
    int id = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(hotKeys.Register(++id, c.combination), HotKeyResult::Registered);
        EXPECT_EQ(Press(QString::fromLatin1(c.keys)), Ids{id});
        for (const char* lock : {"Num_Lock", "Caps_Lock"}) {
            SCOPED_TRACE(lock);
            Xdotool({QStringLiteral("key"), QString::fromLatin1(lock)});
            EXPECT_EQ(Press(QString::fromLatin1(c.keys)), Ids{id});
        }
        Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock"), QStringLiteral("Num_Lock")});
        hotKeys.Unregister(id);
        EXPECT_EQ(Press(QString::fromLatin1(c.keys), 0), Ids{});
    }
}

TEST_F(X11HotKeysTest, OnlyTheExactModifiersReachTheHandler) {
    ASSERT_EQ(hotKeys.Register(1015, {kVkS, kCtrlAlt}), HotKeyResult::Registered);
    for (const char* keys : {"ctrl+s", "alt+s", "ctrl+alt+shift+s", "s"}) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(Press(QString::fromLatin1(keys), 0), Ids{});
    }
    hotKeys.Unregister(1015);
}

TEST_F(X11HotKeysTest, CombinationHeldAlreadyIsRefused) {
    ASSERT_EQ(hotKeys.Register(1015, {kVkS, kCtrlAlt}), HotKeyResult::Registered);
    // By this program, under another id: refused as the system refuses it.
    EXPECT_EQ(hotKeys.Register(1023, {kVkS, kCtrlAlt}), HotKeyResult::Taken);
    EXPECT_EQ(hotKeys.Register(1023, {kVkS, hotkey::kModControl}), HotKeyResult::Registered);
    EXPECT_EQ(Press(QStringLiteral("ctrl+alt+s")), Ids{1015});
    hotKeys.Unregister(1015);
    hotKeys.Unregister(1023);

    // By another program, whether for the plain state or only with Caps Lock on.
    X11KeyGrab other;
    const xcb_keycode_t s = other.KeycodeOf(kKeySymS);
    ASSERT_NE(s, 0);
    for (const std::uint16_t held : {kXCtrlAlt, static_cast<std::uint16_t>(kXCtrlAlt | XCB_MOD_MASK_LOCK)}) {
        SCOPED_TRACE(held);
        ASSERT_TRUE(other.Grab(s, held));
        EXPECT_EQ(hotKeys.Register(1015, {kVkS, kCtrlAlt}), HotKeyResult::Taken);
        other.Ungrab(s, held);
        // Nothing of the refused registration is left: every state is free for others.
        const std::uint16_t states[] = {kXCtrlAlt, kXCtrlAlt | XCB_MOD_MASK_LOCK, kXCtrlAlt | XCB_MOD_MASK_2,
                                        kXCtrlAlt | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
        for (const std::uint16_t state : states) {
            EXPECT_TRUE(other.Grab(s, state)) << state;
            other.Ungrab(s, state);
        }
        EXPECT_EQ(Press(QStringLiteral("ctrl+alt+s"), 0), Ids{});
    }
    // Once the other program lets go, it can be had.
    EXPECT_EQ(hotKeys.Register(1015, {kVkS, kCtrlAlt}), HotKeyResult::Registered);
    hotKeys.Unregister(1015);
}

TEST_F(X11HotKeysTest, UnregisterLetsOthersHaveTheCombination) {
    X11KeyGrab other;
    const xcb_keycode_t s = other.KeycodeOf(kKeySymS);
    ASSERT_EQ(hotKeys.Register(1015, {kVkS, kCtrlAlt}), HotKeyResult::Registered);
    ASSERT_EQ(hotKeys.Register(1023, {kVkS, hotkey::kModControl}), HotKeyResult::Registered);
    EXPECT_FALSE(other.Grab(s, kXCtrlAlt));
    EXPECT_FALSE(other.Grab(s, kXCtrlAlt | XCB_MOD_MASK_2));
    hotKeys.Unregister(1015);
    EXPECT_TRUE(other.Grab(s, kXCtrlAlt));
    EXPECT_TRUE(other.Grab(s, kXCtrlAlt | XCB_MOD_MASK_2));
    other.Ungrab(s, XCB_MOD_MASK_ANY);
    // The other hot key on the same key stays.
    EXPECT_FALSE(other.Grab(s, XCB_MOD_MASK_CONTROL));
    EXPECT_EQ(Press(QStringLiteral("ctrl+s")), Ids{1023});
    hotKeys.Unregister(1023);
}

TEST_F(X11HotKeysTest, KeyWithoutAnXKeyCannotBeRegistered) {
    // No key code, VK_LBUTTON, VK_SHIFT, VK_CAPITAL, VK_LWIN, VK_OEM_102, unassigned.
    for (const unsigned code : {0u, 0x01u, 0x10u, 0x14u, 0x5Bu, 0xE2u, 0xFFu, 0x1234u}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(hotKeys.Register(1015, {code, hotkey::kModControl}), HotKeyResult::Failed);
    }
}
