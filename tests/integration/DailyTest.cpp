#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

using Lines = std::vector<std::string>;

const QString kDailyTitle = QStringLiteral("Quillmere : Add, View or Delete Daily Actions");
const QString kHibernateTitle = QStringLiteral("Quillmere - Hibernate and WakeUp");

// Lets the program run for a while, as a user would wait.
void Pause(int ms) {
    ProgramUnderTest::WaitFor([] { return false; }, ms);
}

struct Daily : ::testing::Test {
    // The one visible window with this title, once it is there; empty after the wait.
    QString WaitForWindow(const QString& title) {
        QString found;
        ProgramUnderTest::WaitFor([&] {
            const QStringList windows = program.FindWindows(title);
            if (windows.size() == 1)
                found = windows.first();
            return !found.isEmpty();
        });
        return found;
    }
    bool WaitUntilGone(const QString& title) {
        return ProgramUnderTest::WaitFor([&] { return program.FindWindows(title).isEmpty(); });
    }
    // An RTC whose alarm the program may write, in the program's own kernel folder.
    QString FakeRtc() {
        const QString folder = env.SysfsRoot() + QStringLiteral("/class/rtc/rtc0");
        QDir().mkpath(folder);
        QFile alarm(folder + QStringLiteral("/wakealarm"));
        EXPECT_TRUE(alarm.open(QIODevice::WriteOnly));
        return alarm.fileName();
    }

    TestEnvironment env;
    ProgramUnderTest program{env};
};

}  // namespace

TEST_F(Daily, TheDailyActionsStartOpensTheDialogAndASecondStartBringsItBack) {
    MockPeer logind = env.StartLogind();
    program.StartTray();
    ChildProcess& first = program.Start({QStringLiteral(":dailyaction")});
    const QString dialog = WaitForWindow(kDailyTitle);
    ASSERT_FALSE(dialog.isEmpty()) << program.Log() << first.LogText().toStdString();
    // The main window stays in the notification area.
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere")).isEmpty());

    program.SendKey(dialog, QStringLiteral("Escape"));
    ASSERT_TRUE(WaitUntilGone(kDailyTitle));
    for (int start = 0; start < 2; ++start) {
        ChildProcess& second = program.Start({QStringLiteral(":dailyaction")});
        EXPECT_EQ(second.WaitForExit(20000), 0);
        // Opened again, and a request while it is open does not stack a second one.
        EXPECT_FALSE(WaitForWindow(kDailyTitle).isEmpty()) << start;
    }
    EXPECT_TRUE(first.IsRunning());
}

TEST_F(Daily, HibernateAndResumeArmsTheRtcBeforeLogindHibernates) {
    const QString rtc = FakeRtc();
    MockPeer logind = env.StartLogind();
    // What the alarm held when logind was asked to hibernate.
    const QString seen = env.Root() + QStringLiteral("/alarm-at-hibernate");
    logind.AddMethod(QString(), QStringLiteral("Hibernate"), QStringLiteral("b"), QString(),
                     QStringLiteral("open('%1', 'w').write(open('%2').read())").arg(seen, rtc));

    // Without its countdown: the dialog, then hibernation at once.
    ChildProcess& copy = program.Start({QStringLiteral("1013")});
    const QString dialog = WaitForWindow(kHibernateTitle);
    ASSERT_FALSE(dialog.isEmpty()) << program.Log() << copy.LogText().toStdString();
    // The defaults: after 0 hours and 1 minute.
    const qint64 pressed = QDateTime::currentSecsSinceEpoch();
    program.SendKey(dialog, QStringLiteral("Return"));
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return !logind.CallStrings("Hibernate").empty(); })) << program.Log();
    EXPECT_EQ(logind.CallStrings("Hibernate"), Lines{"Hibernate(true)"});

    QFile file(seen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 alarm = file.readAll().trimmed().toLongLong();
    EXPECT_GE(alarm, pressed + 60 - 2);
    EXPECT_LE(alarm, pressed + 60 + 5);
    EXPECT_EQ(program.LogMessages(), (Lines{"Quillmere Starting...", "Action\tHibernate Computer\tInitiated",
                                            "Action\tHibernate Computer\tCompleted"}));
}

TEST_F(Daily, WithoutAWakeTimerResumeAndHibernateSaySoAndDoNothing) {
    // The program's kernel folder has no RTC, and its alarm clock reaches no wake source
    // unless the machine has an RTC.
    if (QFile::exists(QStringLiteral("/sys/class/rtc/rtc0")))
        GTEST_SKIP() << "the machine has an RTC, so the alarm clock could wake it";
    MockPeer logind = env.StartLogind();
    QDir().mkpath(program.DataFolder());
    QFile daily(program.DataFolder() + QStringLiteral("/Quillmere_Daily_Actions.txt"));
    ASSERT_TRUE(daily.open(QIODevice::WriteOnly));
    daily.write("6:00:00 AM\r\nResume Computer\tmorning\r\n");
    daily.close();
    // In the tray, so that the one window of that title is the warning.
    program.StartTray();

    ChildProcess& copy = program.Start({QStringLiteral(":silent")});
    // The resume warning, once, however many refreshes pass while it is open.
    const QString warning = WaitForWindow(QStringLiteral("Quillmere"));
    ASSERT_FALSE(warning.isEmpty()) << program.Log() << copy.LogText().toStdString();
    Pause(2500);
    EXPECT_EQ(program.FindWindows(QStringLiteral("Quillmere")).size(), 1);
    program.SendKey(warning, QStringLiteral("Return"));
    ASSERT_TRUE(WaitUntilGone(QStringLiteral("Quillmere")));
    Pause(1500);
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere")).isEmpty());

    // Hibernate and resume: the test's message first, then the dialog, whose OK does nothing.
    ChildProcess& second = program.Start({QStringLiteral("13")});
    const QString message = WaitForWindow(QStringLiteral("Quillmere"));
    ASSERT_FALSE(message.isEmpty());
    EXPECT_TRUE(program.FindWindows(kHibernateTitle).isEmpty());
    program.SendKey(message, QStringLiteral("Return"));
    const QString dialog = WaitForWindow(kHibernateTitle);
    ASSERT_FALSE(dialog.isEmpty());
    program.SendKey(dialog, QStringLiteral("Return"));
    // Not carried out: the second start says so with its status.
    EXPECT_EQ(second.WaitForExit(20000), 2);
    EXPECT_TRUE(logind.CallStrings("Hibernate").empty());
    EXPECT_EQ(program.LogMessages(), Lines{"Quillmere Starting..."});
}
