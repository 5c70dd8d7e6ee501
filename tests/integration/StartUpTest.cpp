#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <string>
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
    ChildProcess& copy = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.CountLogLines("Action\tStand By Computer\tCompleted"); }))
        << program.Log() << copy.LogText().toStdString();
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
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.CountLogLines("Action\tStand By Computer\tCancelled"); }))
        << program.Log();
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
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.CountLogLines("Action\tStand By Computer\tCompleted"); }))
        << next.LogText().toStdString();
    EXPECT_TRUE(next.IsRunning());
}

TEST_F(StartUp, TerminationClosesThroughTheClosingSteps) {
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0);
    EXPECT_EQ(program.LogMessages().back(), "Quillmere Closing...");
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
