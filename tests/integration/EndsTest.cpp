// How the real program ends when nobody asked it through its own Exit: a termination signal
// at each stage of its start, a display that goes away, the session manager. Each end says
// why in the log, and the next start is never kept from running.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

using Lines = std::vector<std::string>;

struct Ends : ::testing::Test {
    TestEnvironment env;
    ProgramUnderTest program{env};

    QString SettingsPath() const { return env.ConfigHome() + QStringLiteral("/Quillmere/Quillmere.conf"); }

    // A socket that takes connections and never says a word, as a stuck X server or bus
    // daemon would; an address that starts with @ is an abstract one. Its output says
    // "listening" once it does, then "connected" for each connection.
    ChildProcess& StartSilentPeer(const QString& address) {
        ChildProcess& peer =
            env.StartProcess({QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                              QStringLiteral("import socket, sys, time\n"
                                             "a = sys.argv[1]\n"
                                             "s = socket.socket(socket.AF_UNIX)\n"
                                             "s.bind('\\0' + a[1:] if a.startswith('@') else a); s.listen(50)\n"
                                             "print('listening', flush=True)\n"
                                             "held = []\n"
                                             "while True:\n"
                                             "    c, _ = s.accept(); held.append(c); print('connected', flush=True)\n"),
                              address});
        EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return peer.LogText().contains(QStringLiteral("listening")); }))
            << peer.LogText().toStdString();
        return peer;
    }

    // A start that runs, and ends on SIGTERM through its closing steps.
    void ExpectAStartThatRunsAndEnds() {
        QFile::remove(program.LogPath());
        ChildProcess& next = program.StartAndWait({QStringLiteral(":silent")});
        ::kill(next.Pid(), SIGTERM);
        const auto exit = next.WaitForExit(10000);
        ASSERT_TRUE(exit.has_value());
        EXPECT_EQ(*exit, 0) << next.LogText().toStdString();
        const Lines log = program.LogMessages();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], ProgramUnderTest::EndedByThisTest());
        EXPECT_EQ(log.back(), "Quillmere Closing...");
    }
};

}  // namespace

// A start held at each stage where something outside it can hold it, ended there by a
// SIGTERM; the next start runs.
TEST_F(Ends, ATerminationEndsEveryStageOfTheStartAndTheNextStartRuns) {
    const QString display = env.Display();
    const QString bus = env.SessionBusAddress();
    ChildProcess* peer = nullptr;
    const struct {
        const char* name;
        std::function<void()> hold;
        // True once the start stands there.
        std::function<bool(ChildProcess&)> reached;
        int exitStatus;
        // The log's lines from the start, "" for the line that says who ended it.
        Lines logged;
    } stages[] = {
        // Before the running copy's lock is taken: the signal's own end is clean enough.
        {"connecting to a display that never answers",
         [&] {
             const QString number = QString::number(4000 + ::getpid() % 1000);
             peer = &StartSilentPeer(QStringLiteral("@/tmp/.X11-unix/X") + number);
             env.SetVariable("DISPLAY", QStringLiteral(":") + number);
         },
         [&](ChildProcess&) { return peer->LogText().contains(QStringLiteral("connected")); }, 128 + SIGTERM, Lines{}},
        // With the lock held and the socket listening, in the main window's making: the
        // program cannot take the signal up, says so, and the signal ends it.
        {"making the tray icon over a session bus that never answers",
         [&] {
             const QString path = env.Root() + QStringLiteral("/silent-bus");
             peer = &StartSilentPeer(path);
             env.SetVariable("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=") + path);
         },
         [&](ChildProcess&) {
             return QFileInfo::exists(env.RuntimeDir() + QStringLiteral("/Quillmere.socket")) &&
                    peer->LogText().contains(QStringLiteral("connected"));
         },
         128 + SIGTERM,
         Lines{"Quillmere Ending: " + ProgramUnderTest::SigtermFromThisTest() +
               "; the program did not take it up within 3 seconds and ends at once, without its closing steps"}},
        // Once held for ever in its first read, it now reads nothing from it.
        {"a FIFO in place of the settings file",
         [&] {
             QFile::remove(SettingsPath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath()).constData(), 0644), 0);
         },
         [&](ChildProcess&) { return program.CountLogLines("Quillmere Starting...") > 0; }, 0,
         Lines{"Quillmere Starting...",
               "The settings file " + SettingsPath().toStdString() +
                   " could not be read (It is not a regular file); the default settings are used and the file is "
                   "left as it is",
               "", "Quillmere Closing..."}},
    };
    for (const auto& stage : stages) {
        SCOPED_TRACE(stage.name);
        QFile::remove(program.LogPath());
        stage.hold();
        ChildProcess& start = program.Start({QStringLiteral(":silent")});
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return stage.reached(start); })) << start.LogText().toStdString();
        // Well inside the stage, past the moments on its way there.
        ProgramUnderTest::WaitFor([] { return false; }, 500);
        ::kill(start.Pid(), SIGTERM);
        const auto exit = start.WaitForExit(10000);
        ASSERT_TRUE(exit.has_value()) << "still running after SIGTERM";
        EXPECT_EQ(*exit, stage.exitStatus) << start.LogText().toStdString();
        Lines expected = stage.logged;
        for (std::string& line : expected)
            if (line.empty())
                line = ProgramUnderTest::EndedByThisTest();
        EXPECT_EQ(program.LogMessages(), expected) << start.LogText().toStdString();

        env.SetVariable("DISPLAY", display);
        env.SetVariable("DBUS_SESSION_BUS_ADDRESS", bus);
        ExpectAStartThatRunsAndEnds();
        if (peer) {
            peer->Stop();
            peer = nullptr;
        }
    }
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(SettingsPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the FIFO was written over";
}

// Said once, with the file and the reason: on standard error, in the log and in a box.
TEST_F(Ends, AFifoInPlaceOfTheSettingsFileIsToldOnce) {
    QFile::remove(SettingsPath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(SettingsPath()).constData(), 0644), 0);
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    const std::string line = "The settings file " + SettingsPath().toStdString() +
                             " could not be read (It is not a regular file); the default settings are used and the "
                             "file is left as it is";
    // Hidden in the tray, the box is the one window of that title.
    EXPECT_TRUE(ProgramUnderTest::WaitFor([&] { return !program.FindWindows(QStringLiteral("Quillmere")).isEmpty(); }))
        << copy.LogText().toStdString();
    EXPECT_EQ(program.CountLogLines(line), 1) << program.Log();
    EXPECT_EQ(copy.LogText().count(QString::fromStdString("Quillmere: " + line)), 1) << copy.LogText().toStdString();
}

// The X server drops the program (as xkill, a window manager's kill or the server's end
// do): Qt ends the process, but the closing steps run first and free the next start.
TEST_F(Ends, ALostDisplayConnectionIsSaidAndClosesThroughTheClosingSteps) {
    ChildProcess& copy = program.StartAndWait({});
    QStringList windows;
    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] { return !(windows = program.FindWindows(QStringLiteral("Quillmere"))).isEmpty(); }));
    ProgramUnderTest::Run({QStringLiteral("xkill"), QStringLiteral("-id"), windows.first()});
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 1);
    const Lines log = program.LogMessages();
    EXPECT_EQ(log, (Lines{"Quillmere Starting...", "Quillmere Ending: the connection to the display was lost",
                          "Quillmere Closing..."}))
        << copy.LogText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(env.RuntimeDir() + QStringLiteral("/Quillmere.socket")));
    EXPECT_FALSE(QFileInfo::exists(env.RuntimeDir() + QStringLiteral("/Quillmere.lock")));
    ExpectAStartThatRunsAndEnds();
}

// A session manager that saves the session asks for what is unsaved, and the session goes
// on; only its end ends the program, through the closing steps.
TEST_F(Ends, TheSessionManagersSaveLeavesItRunningAndItsEndClosesIt) {
    const QString commands = env.Root() + QStringLiteral("/session-manager");
    ASSERT_EQ(::mkfifo(QFile::encodeName(commands).constData(), 0600), 0);
    ChildProcess& manager = env.StartProcess({QStringLiteral(QUILLMERE_TEST_SESSION_MANAGER), commands});
    QString address;
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        for (const QString& line : manager.LogText().split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("SESSION_MANAGER ")))
                address = line.mid(16);
        return !address.isEmpty();
    })) << manager.LogText().toStdString();
    env.SetVariable("SESSION_MANAGER", address);
    QFile tell(commands);
    ASSERT_TRUE(tell.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const auto says = [&](const char* line, int times) {
        return ProgramUnderTest::WaitFor(
            [&] { return manager.LogText().count(QLatin1String(line) + QLatin1Char('\n')) >= times; });
    };

    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ASSERT_TRUE(says("registered", 1)) << manager.LogText().toStdString() << copy.LogText().toStdString();
    tell.write("save\n");
    ASSERT_TRUE(says("saved", 1)) << manager.LogText().toStdString();
    EXPECT_FALSE(copy.WaitForExit(1000).has_value()) << "a save of the session ended the program";
    EXPECT_EQ(program.LogMessages(), Lines{"Quillmere Starting..."});
    // The window's place is on disk already, as at an exit.
    EXPECT_TRUE(program.SettingsText().contains(QStringLiteral("WindowPlacement")))
        << program.SettingsText().toStdString();

    tell.write("end\n");
    ASSERT_TRUE(says("saved", 2)) << manager.LogText().toStdString();
    tell.write("die\n");
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0);
    EXPECT_EQ(program.LogMessages(),
              (Lines{"Quillmere Starting...", "Quillmere Ending: the session ends", "Quillmere Closing..."}));
    tell.write("quit\n");
    EXPECT_TRUE(manager.WaitForExit(5000).has_value());
}
