#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <csignal>

#include "ProgramUnderTest.h"
#include "harness/X11Requests.h"

using namespace quillmere::test;

namespace {

struct Frame : ::testing::Test {
    TestEnvironment env;
    ProgramUnderTest program{env};

    static void Click(const QString& window, int button, int count) {
        ProgramUnderTest::Run({"xdotool", "mousemove", "--window", window, "4", "4", "click", "--repeat",
                               QString::number(count), "--delay", "60", QString::number(button)});
    }
};

}  // namespace

TEST_F(Frame, TheTrayIconAppearsAndADoubleClickShowsTheWindow) {
    program.StartTray();
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    QString icon;
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !(icon = ProgramUnderTest::TrayIconOf(copy.Pid())).isEmpty(); }))
        << copy.LogText().toStdString();
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere")).isEmpty());

    Click(icon, 1, 2);
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }));
}

// Without a notification area the program stays within reach: a start in the tray asks
// for its window minimized (no window manager runs here, so the window maps), a tray that
// comes later takes it, and one that goes gives it back.
TEST_F(Frame, WithoutATrayAStartInTheTrayIsMinimizedUntilATrayComes) {
    const auto minimizedWindow = [this](QString& window) {
        return !(window = program.MinimizedWindow(QStringLiteral("Quillmere"))).isEmpty();
    };
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    QString window;
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return minimizedWindow(window); })) << copy.LogText().toStdString();

    ChildProcess& tray = program.StartTray();
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !ProgramUnderTest::TrayIconOf(copy.Pid()).isEmpty(); }));
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }));

    tray.Stop();
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return minimizedWindow(window); }));
    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0);
}

// The panels of Xfce and KDE Plasma host StatusNotifierItems: Qt registers the icon with
// their watcher, and a click there comes back as one Activate call, never a double click.
// A watcher of the test's own plays the panel.
TEST_F(Frame, AStatusNotifierTrayShowsTheWindowOnItsActivation) {
    const QString watcherName = QStringLiteral("org.kde.StatusNotifierWatcher");
    MockPeer watcher = env.StartSessionObject(watcherName, QStringLiteral("/StatusNotifierWatcher"), watcherName);
    watcher.AddMethod(QString(), QStringLiteral("RegisterStatusNotifierItem"), QStringLiteral("s"), QString(),
                      QString());
    watcher.CallMock(QStringLiteral("AddProperty"), {watcherName, QStringLiteral("IsStatusNotifierHostRegistered"),
                                                     QVariant::fromValue(QDBusVariant(true))});

    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const std::vector<MockCall> calls = watcher.WaitForCalls(1, 10000);
    ASSERT_EQ(calls.size(), 1u) << copy.LogText().toStdString();
    ASSERT_EQ(calls[0].args.size(), 1u);
    const QString item = QString::fromStdString(calls[0].args[0]);
    // The watcher's tray holds the icon: the start stays in it, no window comes.
    EXPECT_FALSE(
        ProgramUnderTest::WaitFor([&] { return !program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }, 1000));

    QDBusConnection bus = QDBusConnection::connectToBus(env.SessionBusAddress(), QStringLiteral("panel"));
    QDBusMessage activate =
        QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                       QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
    activate << 10 << 10;
    EXPECT_EQ(bus.call(activate).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return !program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }))
        << copy.LogText().toStdString();
    QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
}

TEST_F(Frame, TheTrayMenuExitsTheProgram) {
    program.StartTray();
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    QString icon;
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !(icon = ProgramUnderTest::TrayIconOf(copy.Pid())).isEmpty(); }))
        << copy.LogText().toStdString();
    // The tray menu: "Show", a separator, "Exit".
    EXPECT_EQ(program.ExitThroughTrayMenu(copy, icon, [&] { return ProgramUnderTest::VisibleWindowsOf(copy.Pid()); }),
              "");
    EXPECT_TRUE(ProgramUnderTest::TrayIconOf(copy.Pid()).isEmpty());
}

TEST_F(Frame, ClosedWhileAnActionWaitsInItsCountdown) {
    MockPeer logind = env.StartLogind();
    ChildProcess& copy = program.Start({QStringLiteral("1")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return !program.FindWindows(QStringLiteral("Quillmere - Action Confirmation")).isEmpty();
    })) << copy.LogText().toStdString();
    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0) << copy.LogText().toStdString();
    EXPECT_TRUE(logind.CallStrings("PowerOff").empty());
    EXPECT_EQ(program.LogMessages(),
              (std::vector<std::string>{"Quillmere Starting...", "Action\tShutDown Computer\tInitiated",
                                        ProgramUnderTest::EndedByThisTest(), "Action\tShutDown Computer\tCancelled",
                                        "Quillmere Closing..."}));
}

TEST_F(Frame, ThePlacementIsSavedAtEveryExit) {
    ChildProcess& copy = program.StartAndWait({});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }));
    EXPECT_FALSE(program.SettingsText().contains(QStringLiteral("WindowPlacement")));
    ::kill(copy.Pid(), SIGTERM);
    ASSERT_TRUE(copy.WaitForExit(10000).has_value());
    static const QRegularExpression saved(QStringLiteral("WindowPlacement=\"?-?\\d+,-?\\d+,-?\\d+,-?\\d+,1,0"));
    EXPECT_TRUE(saved.match(program.SettingsText()).hasMatch()) << program.SettingsText().toStdString();
}

TEST_F(Frame, TerminationEndsItAfterTheCloseBoxAndASecondStart) {
    program.StartTray();
    const QString schedule = program.DataFolder() + QStringLiteral("/Actions.txt");
    // The fault came and went with the timing: several rounds, each with a new copy.
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        ChildProcess& copy = program.StartAndWait({});
        QStringList windows;
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !(windows = program.FindWindows("Quillmere")).isEmpty(); }));
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !ProgramUnderTest::TrayIconOf(copy.Pid()).isEmpty(); }));

        ASSERT_TRUE(SendCloseRequest(windows.first().toUInt()));
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows("Quillmere").isEmpty(); }));
        ChildProcess& second = program.Start({});
        const auto handedOff = second.WaitForExit(10000);
        ASSERT_TRUE(handedOff.has_value());
        EXPECT_EQ(*handedOff, 0) << second.LogText().toStdString();
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !program.FindWindows("Quillmere").isEmpty(); }));

        QFile::remove(schedule);
        ::kill(copy.Pid(), SIGTERM);
        const auto exit = copy.WaitForExit(10000);
        ASSERT_TRUE(exit.has_value()) << "still running after SIGTERM";
        EXPECT_EQ(*exit, 0) << copy.LogText().toStdString();
        EXPECT_EQ(program.CountLogLines("Quillmere Closing..."), round);
        EXPECT_EQ(program.LogMessages().back(), "Quillmere Closing...");
        EXPECT_TRUE(QFile::exists(schedule));  // saved as it closed
    }
}

TEST_F(Frame, ASecondStartAndTheTrayIconBringBackTheMinimizedWindow) {
    program.StartTray();
    // A fresh copy for each road: the stand-in window manager minimizes once per window.
    for (const bool bySecondStart : {true, false}) {
        SCOPED_TRACE(bySecondStart ? "second start" : "double click");
        ChildProcess& copy = program.StartAndWait({});
        QStringList windows;
        QString icon;
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !(windows = program.FindWindows("Quillmere")).isEmpty(); }));
        ASSERT_TRUE(
            ProgramUnderTest::WaitFor([&] { return !(icon = ProgramUnderTest::TrayIconOf(copy.Pid())).isEmpty(); }));
        ASSERT_TRUE(Iconify(windows.first().toUInt()));
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows("Quillmere").isEmpty(); }));

        if (bySecondStart)
            ASSERT_TRUE(program.Start({}).WaitForExit(10000).has_value());
        else
            Click(icon, 1, 2);
        EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows("Quillmere") == windows; }));
        ::kill(copy.Pid(), SIGTERM);
        ASSERT_TRUE(copy.WaitForExit(10000).has_value());
    }
}

TEST_F(Frame, WithoutADisplayAFirstStartSaysSoAndAHandOffStillWorks) {
    const QString display = env.Display();
    for (const bool platformNamed : {false, true}) {
        SCOPED_TRACE(platformNamed ? "QT_QPA_PLATFORM=xcb" : "no QT_QPA_PLATFORM");
        env.UnsetVariable("DISPLAY");
        if (platformNamed)
            env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        else
            env.UnsetVariable("QT_QPA_PLATFORM");
        ChildProcess& alone = program.Start({});
        const auto exit = alone.WaitForExit(10000);
        ASSERT_TRUE(exit.has_value());
        EXPECT_EQ(*exit, 1) << alone.LogText().toStdString();
        EXPECT_TRUE(alone.LogText().contains(QStringLiteral("Quillmere: no display could be opened")))
            << alone.LogText().toStdString();
    }

    // A second start needs no display: it only hands its request over.
    env.SetVariable("DISPLAY", display);
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    ChildProcess& running = program.StartAndWait({QStringLiteral(":silent")});
    env.UnsetVariable("DISPLAY");
    ChildProcess& second = program.Start({});
    const auto handedOff = second.WaitForExit(10000);
    env.SetVariable("DISPLAY", display);
    ASSERT_TRUE(handedOff.has_value());
    EXPECT_EQ(*handedOff, 0) << second.LogText().toStdString();
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return !program.FindWindows("Quillmere").isEmpty(); }));
    EXPECT_TRUE(running.IsRunning());
    EXPECT_EQ(program.CountLogLines("Quillmere Starting..."), 1);
}

TEST_F(Frame, TerminationWhileTheScheduleLoadsClosesThroughTheClosingSteps) {
    // A long schedule keeps start-up busy after the start-up line for a while.
    QByteArray schedule;
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    for (int i = 0; i < 20000; ++i)
        schedule += "10 1 " +
                    QLocale(QStringLiteral("en_US"))
                        .toString(tomorrow.addSecs(i), QStringLiteral("M/d/yyyy h:mm:ss AP"))
                        .toUtf8() +
                    "\r\r\n";
    ASSERT_TRUE(QDir().mkpath(program.DataFolder()));
    QFile file(program.DataFolder() + QStringLiteral("/Actions.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(schedule);
    file.close();

    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(20000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0);
    EXPECT_EQ(program.LogMessages().back(), "Quillmere Closing...");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count("\r\r\n"), 20000);  // saved whole
}
