#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

// A schedule line as the program writes it under en_US: "%d %d %s" and CR CR LF.
QByteArray ScheduleLine(int code, const QDateTime& at) {
    const QString text = QLocale(QStringLiteral("en_US")).toString(at, QStringLiteral("M/d/yyyy h:mm:ss AP"));
    return QByteArray::number(code) + " 1 " + text.toUtf8() + "\r\r\n";
}

}  // namespace

TEST(Schedule, AScheduledShutDownRunsAtItsSecondAndIsGoneFromTheFile) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    MockPeer logind = env.StartLogind();
    const QDateTime due = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 8);
    QDir().mkpath(program.DataFolder());
    QFile file(program.DataFolder() + QStringLiteral("/Actions.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ScheduleLine(1, due) + ScheduleLine(10, due.addSecs(3600)));
    file.close();

    program.WriteSetting(QStringLiteral("Display Confirmation DialogBox"), 0);
    ChildProcess& copy = program.StartAndWait({});
    // The setting takes effect when the Action menu is next opened.
    ASSERT_TRUE(program.OpenAndCloseActionMenu(copy)) << copy.LogText().toStdString();

    qint64 calledAt = 0;
    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] {
            if (logind.CallStrings("PowerOff").empty())
                return false;
            calledAt = QDateTime::currentMSecsSinceEpoch();
            return true;
        },
        20000))
        << program.Log() << copy.LogText().toStdString();
    const qint64 late = calledAt - due.toMSecsSinceEpoch();
    EXPECT_GE(late, 0);
    EXPECT_LT(late, 1000) << due.toMSecsSinceEpoch() << "\n" << copy.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("PowerOff"), std::vector<std::string>{"PowerOff(true)"});
    EXPECT_EQ(program.CountLogLines("Action\tShutDown Computer\tContinuing"), 1);

    // The fired entry is gone from the file at once; the later one stays.
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        QFile saved(program.DataFolder() + QStringLiteral("/Actions.txt"));
        return saved.open(QIODevice::ReadOnly) && saved.readAll() == ScheduleLine(10, due.addSecs(3600));
    }));
    EXPECT_TRUE(copy.IsRunning());
}

// A start without confirmation once (a "Without Confirmation" shortcut, say) must leave the
// countdown to the next scheduled stand by: it is that start's action alone.
TEST(Schedule, AnEntryDueAfterAStartWithoutConfirmationStillCountsDown) {
    TestEnvironment env;
    ProgramUnderTest program(env);
    MockPeer logind = env.StartLogind();
    program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 600);
    const QDateTime due = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 6);
    QDir().mkpath(program.DataFolder());
    QFile file(program.DataFolder() + QStringLiteral("/Actions.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ScheduleLine(10, due));
    file.close();

    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    ChildProcess& second = program.Start({QStringLiteral("1010")});
    const auto exit = second.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0) << second.LogText().toStdString();
    EXPECT_EQ(logind.CallStrings("Suspend"), std::vector<std::string>{"Suspend(true)"});

    QStringList dialogs;
    ASSERT_TRUE(ProgramUnderTest::WaitFor(
        [&] { return !(dialogs = program.FindWindows(QStringLiteral("Quillmere - Action Confirmation"))).isEmpty(); },
        20000))
        << program.Log() << copy.LogText().toStdString();
    program.SendKey(dialogs.first(), QStringLiteral("Escape"));
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tCancelled") == 1;
    })) << program.Log();
    EXPECT_EQ(logind.CallStrings("Suspend"), std::vector<std::string>{"Suspend(true)"});
}
