#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

using Lines = std::vector<std::string>;

bool HasEnUsStamps(const std::string& log) {
    static const QRegularExpression line(
        QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}( \\d{1,2}:\\d{2}:\\d{2}\\s?[AP]M)? \\S"));
    for (const QString& text : QString::fromStdString(log).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (!line.match(text).hasMatch())
            return false;
    }
    return !log.empty();
}

struct StartUp : ::testing::Test {
    TestEnvironment env;
    ProgramUnderTest program{env};
};

}  // namespace

TEST_F(StartUp, StandsByHiddenWithoutADialogAndKeepsRunning) {
    MockPeer logind = env.StartLogind();
    program.StartTray();
    ChildProcess& copy = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tCompleted");
    })) << program.Log()
        << copy.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("Suspend"), Lines{"Suspend(true)"});
    EXPECT_EQ(program.LogMessages(), (Lines{"Quillmere Starting...", "Action\tStand By Computer\tInitiated",
                                            "Action\tStand By Computer\tCompleted"}));
    EXPECT_TRUE(HasEnUsStamps(program.Log())) << program.Log();
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere - Action Confirmation")).isEmpty());
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere")).isEmpty());  // hidden
    EXPECT_TRUE(copy.IsRunning());
}

TEST_F(StartUp, ASecondStartHandsItsCodeToTheRunningCopyAndWaitsForIt) {
    MockPeer logind = env.StartLogind();
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});
    ChildProcess& second = program.Start({QStringLiteral("1001")});
    const auto exit = second.WaitForExit(20000);
    ASSERT_TRUE(exit.has_value()) << second.LogText().toStdString();
    EXPECT_EQ(*exit, 0);
    // By the time the second start has ended, the running copy's handler has returned.
    EXPECT_EQ(program.CountLogLines("Action\tShutDown Computer\tContinuing"), 1) << program.Log();
    EXPECT_EQ(logind.CallStrings("PowerOff"), Lines{"PowerOff(true)"});
    EXPECT_EQ(program.CountLogLines("Quillmere Starting..."), 1);  // one copy only
    EXPECT_TRUE(first.IsRunning());
}

// A script that hands an action on learns what became of it from the exit status; the
// user who does not watch the log learns of a refusal from the desktop's notifications.
TEST_F(StartUp, ASecondStartEndsWithTheActionsOutcome) {
    MockPeer logind = env.StartLogind();
    MockPeer notifications =
        env.StartTemplate(TestEnvironment::Bus::Session, "notification_daemon", "org.freedesktop.Notifications",
                          "/org/freedesktop/Notifications", "org.freedesktop.Notifications");
    logind.AddMethod(QString(), "Suspend", "b", "",
                     "raise dbus.exceptions.DBusException('Operation inhibited by \"backup\" (PID 7 \"root\"), "
                     "reason is \"Copying\".', name='org.freedesktop.login1.BlockedByInhibitorLock')");
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 600);
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});

    ChildProcess& refused = program.Start({QStringLiteral("1010")});
    const auto refusedExit = refused.WaitForExit(20000);
    ASSERT_TRUE(refusedExit.has_value()) << first.LogText().toStdString();
    EXPECT_EQ(*refusedExit, 2);
    const std::string words = "Operation inhibited by \"backup\" (PID 7 \"root\"), reason is \"Copying\".";
    EXPECT_TRUE(refused.LogText().contains(QString::fromStdString(
        "Quillmere: the action was refused: Stand By Computer could not be initiated: " + words)))
        << refused.LogText().toStdString();
    EXPECT_EQ(program.CountLogLines("Last Action 10\tCould not be Initiated\tLast Error 5"), 1) << program.Log();
    EXPECT_EQ(program.CountLogLines("Last Action 10\tSystem Message\t" + words), 1) << program.Log();
    EXPECT_EQ(notifications.CallStrings("Notify").size(), 1u);

    ChildProcess& cancelled = program.Start({QStringLiteral("10")});
    QStringList dialogs;
    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] { return !(dialogs = program.FindWindows(QStringLiteral("Quillmere - Action Confirmation"))).isEmpty(); }));
    program.SendKey(dialogs.first(), QStringLiteral("Escape"));
    const auto cancelledExit = cancelled.WaitForExit(20000);
    ASSERT_TRUE(cancelledExit.has_value());
    EXPECT_EQ(*cancelledExit, 3);
    EXPECT_TRUE(cancelled.LogText().contains(QStringLiteral("the action was cancelled")))
        << cancelled.LogText().toStdString();
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(StartUp, TheCountdownCanBeStoppedOrRunOut) {
    MockPeer logind = env.StartLogind();
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 2);
    ChildProcess& copy = program.Start({QStringLiteral("10")});
    QStringList dialogs;
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        dialogs = program.FindWindows(QStringLiteral("Quillmere - Action Confirmation"));
        return !dialogs.isEmpty();
    })) << copy.LogText().toStdString();
    program.SendKey(dialogs.first(), QStringLiteral("Escape"));
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tCancelled");
    })) << program.Log();
    EXPECT_TRUE(logind.CallStrings("Suspend").empty());

    // The same routine again from a second start; this time nobody answers.
    ChildProcess& second = program.Start({QStringLiteral("10")});
    ASSERT_TRUE(second.WaitForExit(20000).has_value());
    EXPECT_EQ(logind.CallStrings("Suspend"), Lines{"Suspend(true)"});
    EXPECT_EQ(program.CountLogLines("Action\tStand By Computer\tCompleted"), 1) << program.Log();
}

TEST_F(StartUp, AKilledCopyDoesNotStopTheNextStart) {
    MockPeer logind = env.StartLogind();
    ChildProcess& killed = program.StartAndWait({QStringLiteral(":silent")});
    ::kill(killed.Pid(), SIGKILL);
    ASSERT_TRUE(killed.WaitForExit(5000).has_value());
    ChildProcess& next = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tCompleted");
    })) << next.LogText().toStdString();
    EXPECT_TRUE(next.IsRunning());
}

TEST_F(StartUp, TerminationClosesThroughTheClosingSteps) {
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0);
    // Who asked, then the closing line.
    EXPECT_EQ(program.LogMessages(),
              (Lines{"Quillmere Starting...", ProgramUnderTest::EndedByThisTest(), "Quillmere Closing..."}));
}

TEST_F(StartUp, AnUnwritableLogAndAMissingDataFolderDoNotStopIt) {
    MockPeer logind = env.StartLogind();
    // The data folder does not exist yet: the program makes it. Then the log becomes a
    // folder, which no line can be appended to.
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});
    first.Stop();
    QFile::remove(program.LogPath());
    ASSERT_TRUE(QDir().mkpath(program.LogPath()));
    ChildProcess& copy = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !logind.CallStrings("Suspend").empty(); }))
        << copy.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("Suspend"), Lines{"Suspend(true)"});
    EXPECT_TRUE(copy.IsRunning());
}

TEST_F(StartUp, ASecondStartFailsWhenTheRunningCopyIsKilledMidRequest) {
    MockPeer logind = env.StartLogind();
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 600);
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});
    ChildProcess& second = program.Start({QStringLiteral("10")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return !program.FindWindows(QStringLiteral("Quillmere - Action Confirmation")).isEmpty();
    })) << first.LogText().toStdString();
    ::kill(first.Pid(), SIGKILL);
    const auto exit = second.WaitForExit(20000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_NE(*exit, 0);
    EXPECT_TRUE(
        second.LogText().contains(QStringLiteral("the running copy ended before it had carried out the request")))
        << second.LogText().toStdString();
    EXPECT_TRUE(logind.CallStrings("Suspend").empty());
}

TEST_F(StartUp, ASecondStartWaitsOutALongCountdownButNotAStoppedCopy) {
    MockPeer logind = env.StartLogind();
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 600);
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});
    ChildProcess& second = program.Start({QStringLiteral("10")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return !program.FindWindows(QStringLiteral("Quillmere - Action Confirmation")).isEmpty();
    })) << first.LogText().toStdString();
    // Longer than the silence a second start accepts: the counting copy keeps it waiting.
    EXPECT_FALSE(second.WaitForExit(15000).has_value()) << second.LogText().toStdString();

    ::kill(first.Pid(), SIGSTOP);
    const auto exit = second.WaitForExit(30000);
    ::kill(first.Pid(), SIGCONT);
    ASSERT_TRUE(exit.has_value());
    EXPECT_NE(*exit, 0);
    EXPECT_TRUE(second.LogText().contains(QStringLiteral("the running copy stopped answering")))
        << second.LogText().toStdString();
}

// The copy stopped for longer than a second start waits: the start gives up and says the
// action may not have been carried out; the copy, going again, drops the request and logs
// it, so a user who tried again does not get two stand-bys.
TEST_F(StartUp, ARequestGivenUpOnIsNotCarriedOutLater) {
    MockPeer logind = env.StartLogind();
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});
    ::kill(first.Pid(), SIGSTOP);
    ChildProcess& second = program.Start({QStringLiteral("1010")});
    const auto exit = second.WaitForExit(30000);
    ::kill(first.Pid(), SIGCONT);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 1);
    EXPECT_TRUE(second.LogText().contains(QStringLiteral("the request may not have been carried out")))
        << second.LogText().toStdString();

    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines(
                   "Request To Run 1010\tDropped\tThe start that asked for it had given up waiting") == 1;
    })) << program.Log();
    // Long enough for a stand by that came late to have been asked for.
    ProgramUnderTest::WaitFor([] { return false; }, 1500);
    EXPECT_TRUE(logind.CallStrings("Suspend").empty());
    EXPECT_EQ(program.CountLogLines("Action\tStand By Computer\tInitiated"), 0) << program.Log();
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(StartUp, AStalledCopyStaysTheOnlyCopyWhileManyStartsArrive) {
    MockPeer logind = env.StartLogind();
    ChildProcess& first = program.StartAndWait({QStringLiteral(":silent")});
    ::kill(first.Pid(), SIGSTOP);
    // More plain starts than the copy's backlog holds: none may take its place.
    std::vector<ChildProcess*> starts;
    for (int i = 0; i < 55; ++i)
        starts.push_back(&program.Start({}));
    int failed = 0;
    bool allEnded = true;
    for (ChildProcess* start : starts) {
        const auto exit = start->WaitForExit(60000);
        allEnded = allEnded && exit.has_value();
        failed += exit.value_or(0) != 0 ? 1 : 0;
    }
    ::kill(first.Pid(), SIGCONT);
    ASSERT_TRUE(allEnded);
    EXPECT_GT(failed, 0);
    EXPECT_EQ(program.CountLogLines("Quillmere Starting..."), 1) << program.Log();

    // Resumed, it is still the one every start reaches.
    ChildProcess& next = program.Start({QStringLiteral("1010")});
    const auto exit = next.WaitForExit(20000);
    ASSERT_TRUE(exit.has_value()) << next.LogText().toStdString();
    EXPECT_EQ(*exit, 0) << next.LogText().toStdString();
    EXPECT_EQ(program.CountLogLines("Action\tStand By Computer\tCompleted"), 1) << program.Log();
    EXPECT_EQ(program.CountLogLines("Quillmere Starting..."), 1) << program.Log();
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(StartUp, ARuntimeFolderOpenToOthersIsNotTrusted) {
    const char* name = "quillmere-test-peer";
    if (::geteuid() != 0 || (!::getpwnam(name) && std::system("useradd -M -r quillmere-test-peer") != 0))
        GTEST_SKIP() << "needs root and useradd to listen as another user";
    MockPeer logind = env.StartLogind();
    QTemporaryDir open(QStringLiteral("/tmp/quillmere-open-XXXXXX"));
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    const QString planted = open.path() + QStringLiteral("/Quillmere.socket");
    // Another user's socket that answers like a running copy.
    ChildProcess& other = env.StartProcess(
        {QStringLiteral("runuser"), QStringLiteral("-u"), QString::fromLatin1(name), QStringLiteral("--"),
         QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
         QStringLiteral("import socket, sys\n"
                        "s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(5)\n"
                        "print('ready', flush=True)\n"
                        "while True:\n"
                        "    c, _ = s.accept(); print('got', c.recv(64), flush=True); c.sendall(b'done\\n')\n"),
         planted});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return other.LogText().contains(QStringLiteral("ready")); }))
        << other.LogText().toStdString();
    env.SetVariable("XDG_RUNTIME_DIR", open.path());

    ChildProcess& copy = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tCompleted");
    })) << copy.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("Suspend"), Lines{"Suspend(true)"});
    EXPECT_FALSE(other.LogText().contains(QStringLiteral("got"))) << other.LogText().toStdString();
    EXPECT_TRUE(copy.IsRunning());
}
