// Without a window system (no application with a display, as in a second start's
// hand-off) nothing can be registered, and nothing breaks.

#include <gtest/gtest.h>

#include "platform/linux/X11HotKeys.h"

TEST(HotKeysWithoutDisplay, RegisterIsRefused) {
    quillmere::CX11HotKeys hotKeys;
    EXPECT_FALSE(hotKeys.Available());
    EXPECT_EQ(hotKeys.Register(1015, {83, quillmere::hotkey::kModControl | quillmere::hotkey::kModAlt}),
              quillmere::HotKeyResult::Failed);
    hotKeys.Unregister(1015);
}
