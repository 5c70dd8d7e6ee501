#include <gtest/gtest.h>

#include <cstdint>

#include "ProgramUnderTest.h"
#include "harness/SwayCompositor.h"
#include "harness/Waybar.h"

using namespace quillmere::test;

// The icon in the tray of a Wayland desktop: waybar on a headless sway, the program on Qt's
// Wayland platform. waybar registers the program's item with its own watcher and draws the
// icon in the bar. The compositor has no pointer, so the test sends what waybar sends for a
// click of the icon (Activate) and for a pick in its menu (dbusmenu's clicked event).
namespace {

const QString kAppId = QStringLiteral("org.quillmere.Quillmere");

struct WaybarTray : ::testing::Test {
    TestEnvironment env;
    ProgramUnderTest program{env, ProgramUnderTest::Screen::Wayland};
    Waybar bar{env};
    SwayCompositor& sway = *env.Sway();

    // The pixels of the program's blue icon in the bar; the bar draws no blue of its own.
    int IconPixels() const {
        int blue = 0;
        for (const std::uint32_t pixel : bar.Pixels()) {
            const int r = (pixel >> 16) & 0xff;
            const int b = pixel & 0xff;
            blue += b > 120 && b > r + 60 ? 1 : 0;
        }
        return blue;
    }

    // Waits until the bar holds and draws the process's item; the item, or empty.
    QString WaitForIcon(const ChildProcess& copy) const {
        QString item;
        const bool registered =
            ProgramUnderTest::WaitFor([&] { return !(item = bar.Watcher().ItemOf(copy.Pid())).isEmpty(); });
        return registered && ProgramUnderTest::WaitFor([&] { return IconPixels() > 100; }) ? item : QString();
    }

    bool Shown() const { return sway.AppIds().contains(kAppId); }

    // The close box: the compositor asks the window to close, as its title bar's would.
    bool Close() const {
        sway.Message({QStringLiteral("[app_id=\"^org\\.quillmere\\.Quillmere$\"] kill")});
        return ProgramUnderTest::WaitFor([&] { return !Shown(); });
    }
};

}  // namespace

TEST_F(WaybarTray, TheIconAppearsInTheBarAndAnActivationShowsTheWindow) {
    EXPECT_EQ(IconPixels(), 0);
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const QString item = WaitForIcon(copy);
    ASSERT_FALSE(item.isEmpty()) << "registered: " << bar.Watcher().RegisteredItems().join(' ').toStdString()
                                 << "\n"
                                 << copy.LogText().toStdString();
    EXPECT_FALSE(Shown());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(bar.Watcher().Activate(item));
        ASSERT_TRUE(sway.WaitForAppId(kAppId)) << copy.LogText().toStdString();
        ASSERT_TRUE(Close());
        EXPECT_EQ(bar.Watcher().ItemOf(copy.Pid()), item);
    }
    EXPECT_TRUE(copy.IsRunning());
}

TEST_F(WaybarTray, ItsMenuShowsTheWindowAndExitsTheProgram) {
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const QString item = WaitForIcon(copy);
    ASSERT_FALSE(item.isEmpty()) << copy.LogText().toStdString();
    EXPECT_EQ(bar.Watcher().MenuLabels(item), (QStringList{"Show", "-", "Exit"}));

    ASSERT_TRUE(bar.Watcher().ClickMenuEntry(item, QStringLiteral("Show")));
    ASSERT_TRUE(sway.WaitForAppId(kAppId)) << copy.LogText().toStdString();
    ASSERT_TRUE(Close());

    ASSERT_TRUE(bar.Watcher().ClickMenuEntry(item, QStringLiteral("Exit")));
    EXPECT_EQ(copy.WaitForExit(10000), std::optional<int>(0)) << copy.LogText().toStdString();
    EXPECT_EQ(program.LogMessages().back(), "Quillmere Closing...");
    EXPECT_TRUE(bar.Watcher().RegisteredItems().isEmpty());
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return IconPixels() == 0; }));
}
