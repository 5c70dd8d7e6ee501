#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

#include "harness/TestEnvironment.h"

namespace quillmere::test {

// The real program in a test's private world: an X display (or a headless sway, with the
// program on Qt's Wayland platform), private buses, the en_US locale; helpers to start it,
// read its log and drive its windows. Its
// settings file starts with the tip of the day turned off at start-up ("[Tip]
// StartUp=1"), or its modal window would stand in the way of every test.
class ProgramUnderTest {
public:
    enum class Screen { X11, Wayland };

    explicit ProgramUnderTest(TestEnvironment& env, Screen screen = Screen::X11);

    // Starts build/bin/quillmere with the arguments; owned by the environment.
    ChildProcess& Start(const QStringList& arguments);
    // Starts it and waits until it has written its start-up line.
    ChildProcess& StartAndWait(const QStringList& arguments);

    QString DataFolder() const;
    QString LogPath() const;
    std::string Log() const;
    // The log's lines without their date-time text.
    std::vector<std::string> LogMessages() const;
    int CountLogLines(const std::string& message) const;
    // Writes an integer entry of the "Settings" section before the program starts.
    void WriteSetting(const QString& entry, int value);
    // Leaves the tip's entry out of the settings file: a fresh start offers the tip.
    void OfferTipAtStartUp();

    // The X windows whose title is exactly this; empty when none.
    QStringList FindWindows(const QString& title) const;
    // trayer as the notification area (an XEmbed tray), once its panel is up.
    ChildProcess& StartTray();
    // The window of the process that sits in trayer's panel (its icon), as a decimal X id;
    // empty when there is none.
    static QString TrayIconOf(qint64 pid);
    void SendKey(const QString& windowId, const QString& key) const;
    // A click of the mouse button (1 left, 3 right) in the middle of the window.
    static void ClickMiddle(const QString& window, int button);
    // A pop-up menu on the screen and its size.
    struct Menu {
        QString window;
        int width = 0;
        int height = 0;
    };
    // Right-clicks the tray icon and waits for its menu: a window that windows() lists
    // only after the click, tall enough for two items and a separator (the tip is one
    // line). An empty window when none came.
    static Menu OpenMenu(const QString& icon, const std::function<QStringList()>& windows);
    // Clicks the menu's first item ("Show") or its last ("Exit").
    static void ClickMenuItem(const Menu& menu, bool last);
    // Chooses "Exit" in the tray icon's menu (as OpenMenu finds it); empty when the program
    // then ends with status 0 and its closing line last in the log, else what went wrong.
    std::string ExitThroughTrayMenu(ChildProcess& program, const QString& icon,
                                    const std::function<QStringList()>& windows) const;
    // The one window of this title when it is mapped as a minimized window (iconic in its
    // hints; no window manager runs to take it off the screen), else empty.
    QString MinimizedWindow(const QString& title) const;
    // Opens the main window's Action menu and closes it again, as a user who looks at it:
    // its update sets the confirmation switch from "Display Confirmation DialogBox". The
    // window must be shown; false when the menu did not open.
    bool OpenAndCloseActionMenu(ChildProcess& program) const;

    // Runs a helper program (xdotool, xwininfo) to its end; its standard output.
    static QString Run(const QStringList& argv);
    // The windows of a process that are mapped, as decimal X ids.
    static QStringList VisibleWindowsOf(qint64 pid);
    // Reads the settings file as text.
    QString SettingsText() const;
    // How the program names a SIGTERM sent by this test process, and the log's line of an
    // end it asked for so.
    static std::string SigtermFromThisTest();
    static std::string EndedByThisTest() { return "Quillmere Ending: " + SigtermFromThisTest(); }

    // Polls (processing events) until the condition holds; false after timeoutMs.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);

private:
    void WriteSettingsFile() const;

    TestEnvironment& env_;
    QString settingsText_;
    bool tipOff_ = true;
};

}  // namespace quillmere::test
