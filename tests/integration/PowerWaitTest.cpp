#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

QByteArray ScheduleLine(int code, const QDateTime& at) {
    const QString text = QLocale(QStringLiteral("en_US")).toString(at, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return QByteArray::number(code) + " 1 " + text.toUtf8() + "\r\r\n";
}

}  // namespace

// logind never answers the stand by: meanwhile the program goes on serving second starts
// and firing what falls due (waiting in turn), and an exit still ends it through its closing steps, with
// neither Completed nor a failure claimed for the requests left unanswered.
TEST(PowerWait, ASilentLogindFreezesNothingAndAnExitStillEndsTheProgram) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    MockPeer logind = env.StartLogind();
    logind.AddMethod(QString(), "Suspend", "b", "", "import time; time.sleep(60)");
    // The due entry logs off through the session manager, which needs no question to the
    // (busy) logind first; it does not answer either.
    MockPeer gnome =
        env.StartSessionObject("org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager");
    gnome.AddMethod(QString(), "Logout", "u", "", "import time; time.sleep(60)");
    const QDateTime due = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 6);
    QDir().mkpath(program.DataFolder());
    QFile file(program.DataFolder() + QStringLiteral("/Actions.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ScheduleLine(3, due));
    file.close();

    // Stand by at once, without a countdown; the due entry has its own, which runs out.
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 1);
    ChildProcess& copy = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tInitiated");
    })) << copy.LogText().toStdString();

    ChildProcess& second = program.Start({});
    const auto secondExit = second.WaitForExit(10000);
    ASSERT_TRUE(secondExit.has_value()) << second.LogText().toStdString();
    EXPECT_EQ(*secondExit, 0);

    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] { return program.CountLogLines("Action\tLogOff Current User\tContinuing"); }, 20000))
        << program.Log() << copy.LogText().toStdString();

    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value()) << copy.LogText().toStdString();
    EXPECT_EQ(*exit, 0) << copy.LogText().toStdString();
    EXPECT_EQ(
        program.LogMessages(),
        (std::vector<std::string>{"Quillmere Starting...", "Action\tStand By Computer\tInitiated",
                                  "Action\tLogOff Current User\tInitiated", "Action\tLogOff Current User\tContinuing",
                                  ProgramUnderTest::EndedByThisTest(), "Quillmere Closing..."}))
        << copy.LogText().toStdString();
}
