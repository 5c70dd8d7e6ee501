// On a platform other than xcb (here offscreen, with an X display still there) and a
// desktop with no shortcut service of its own, the program has no hot keys, and says so; it
// does not go to the X server behind Qt's back.

#include <gtest/gtest.h>

#include "X11KeyGrab.h"
#include "platform/linux/LinuxHotKeys.h"
#include "platform/linux/X11HotKeys.h"

using namespace quillmere;

TEST(OffscreenHotKeys, RegisterIsRefusedAndTakesNothing) {
    // The program's own choice comes to the same on a desktop with no service of its own.
    qputenv("XDG_CURRENT_DESKTOP", "sway");
    CLinuxHotKeys hotKeys("/usr/bin/quillmere");
    qunsetenv("XDG_CURRENT_DESKTOP");
    hotKeys.SetHandler([](int) { ADD_FAILURE() << "no hot key can be pressed"; });
    EXPECT_FALSE(hotKeys.Available());
    EXPECT_EQ(hotKeys.Register(1015, {83, hotkey::kModControl | hotkey::kModAlt}), quillmere::HotKeyResult::Failed);
    hotKeys.Unregister(1015);
    quillmere::test::X11KeyGrab other;
    EXPECT_TRUE(other.Grab(other.KeycodeOf('s'), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
}
