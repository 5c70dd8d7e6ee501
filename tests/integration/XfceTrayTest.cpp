#include <gtest/gtest.h>

#include <cstdint>

#include "ProgramUnderTest.h"
#include "harness/X11Requests.h"
#include "harness/XfcePanel.h"

using namespace quillmere::test;

// The icon in a real StatusNotifierItem tray: Xfce's panel, whose status tray registers
// the program's item with its own watcher, draws the icon, sends a click as Activate and
// shows the item's menu from its dbusmenu.
namespace {

struct XfceTray : ::testing::Test {
    TestEnvironment env;
    ProgramUnderTest program{env};
    XfcePanel panel{env};

    // The pixels of the program's blue icon in the status tray; the panel draws no blue
    // of its own.
    int IconPixels() const {
        const XfcePanel::Tray tray = panel.StatusTray();
        int blue = 0;
        for (const std::uint32_t pixel : ScreenPixels(tray.x, tray.y, tray.width, tray.height)) {
            const int r = (pixel >> 16) & 0xff;
            const int b = pixel & 0xff;
            blue += b > 120 && b > r + 60 ? 1 : 0;
        }
        return blue;
    }

    // Waits until the panel draws the process's icon; the status tray's window, or empty.
    QString WaitForIcon(const ChildProcess& copy) const {
        const bool registered = ProgramUnderTest::WaitFor([&] { return !panel.ItemOf(copy.Pid()).isEmpty(); });
        return registered && ProgramUnderTest::WaitFor([&] { return IconPixels() > 100; }) ? panel.StatusTray().window
                                                                                           : QString();
    }

    QString ShownWindow() const {
        QStringList windows;
        ProgramUnderTest::WaitFor(
            [&] { return !(windows = program.FindWindows(QStringLiteral("Quillmere"))).isEmpty(); });
        return windows.isEmpty() ? QString() : windows.first();
    }

    // The panel's menus are windows of its plugin's wrapper process.
    static QStringList PanelMenus() {
        return ProgramUnderTest::Run({"xdotool", "search", "--onlyvisible", "--classname", "^wrapper-2\\.0$"})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

}  // namespace

// A click on the icon shows the window; the close box hides it again and the icon stays.
TEST_F(XfceTray, TheIconAppearsInThePanelAndAClickShowsTheWindow) {
    EXPECT_EQ(IconPixels(), 0);
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const QString tray = WaitForIcon(copy);
    ASSERT_FALSE(tray.isEmpty()) << "registered: " << panel.RegisteredItems().join(' ').toStdString() << "\n"
                                 << copy.LogText().toStdString();
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere")).isEmpty());

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ProgramUnderTest::ClickMiddle(tray, 1);
        const QString window = ShownWindow();
        ASSERT_FALSE(window.isEmpty()) << copy.LogText().toStdString();
        ASSERT_TRUE(SendCloseRequest(window.toUInt()));
        ASSERT_TRUE(
            ProgramUnderTest::WaitFor([&] { return program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }));
        EXPECT_FALSE(panel.ItemOf(copy.Pid()).isEmpty());
    }
}

TEST_F(XfceTray, ItsMenuInThePanelShowsTheWindowAndExitsTheProgram) {
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const QString tray = WaitForIcon(copy);
    ASSERT_FALSE(tray.isEmpty()) << copy.LogText().toStdString();
    EXPECT_EQ(panel.Watcher().MenuLabels(panel.ItemOf(copy.Pid())), (QStringList{"Show", "-", "Exit"}));

    const ProgramUnderTest::Menu menu = ProgramUnderTest::OpenMenu(tray, PanelMenus);
    ASSERT_FALSE(menu.window.isEmpty());
    ProgramUnderTest::ClickMenuItem(menu, false);
    const QString window = ShownWindow();
    ASSERT_FALSE(window.isEmpty()) << copy.LogText().toStdString();
    ASSERT_TRUE(SendCloseRequest(window.toUInt()));
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }));

    EXPECT_EQ(program.ExitThroughTrayMenu(copy, tray, PanelMenus), "");
    EXPECT_TRUE(panel.ItemOf(copy.Pid()).isEmpty());
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return IconPixels() == 0; }));
}

// A panel that restarts (as after a change of its settings) takes the watcher with it:
// the hidden window comes back minimized meanwhile, and the new panel holds the icon again.
TEST_F(XfceTray, APanelThatRestartsTakesTheIconBack) {
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ASSERT_FALSE(WaitForIcon(copy).isEmpty()) << copy.LogText().toStdString();

    panel.Stop();
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] {
        return !program.MinimizedWindow(QStringLiteral("Quillmere")).isEmpty();
    })) << copy.LogText().toStdString();

    panel.Start();
    const QString tray = WaitForIcon(copy);
    ASSERT_FALSE(tray.isEmpty()) << copy.LogText().toStdString();
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }));
    ProgramUnderTest::ClickMiddle(tray, 1);
    EXPECT_FALSE(ShownWindow().isEmpty()) << copy.LogText().toStdString();
    EXPECT_TRUE(copy.IsRunning());
}
