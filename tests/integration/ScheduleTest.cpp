#include <gtest/gtest.h>

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <csignal>
#include <filesystem>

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

// A data folder that takes no new files: the schedule cannot be saved when a fired entry
// leaves it, nor when the program ends. The log says so both times and standard error
// says at the end what is lost; the user's Exit says it in a box first. Root writes
// anywhere, so as root the program runs without the capabilities that let it.
TEST(Schedule, ChangesThatCannotBeSavedAreToldInTheLogOnStandardErrorAndAtTheUsersExit) {
    for (const bool byUser : {false, true}) {
        SCOPED_TRACE(byUser ? "File > Exit" : "a termination signal");
        TestEnvironment env;
        ProgramUnderTest program(env);
        program.WriteSetting(QStringLiteral("CDlgConfirmationDuration"), 0);
        MockPeer logind = env.StartLogind();
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray stored = ScheduleLine(10, now.addSecs(3)) + ScheduleLine(5, now.addSecs(3600));
        const QString folder = program.DataFolder();
        QDir().mkpath(folder);
        for (const auto& [name, bytes] : {std::pair{QStringLiteral("/Actions.txt"), stored},
                                          std::pair{QStringLiteral("/Quillmere.txt"), QByteArray()}}) {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        namespace fs = std::filesystem;
        fs::permissions(folder.toStdString(), fs::perms::owner_read | fs::perms::owner_exec);
        struct Writable {
            std::string folder;
            ~Writable() { fs::permissions(folder, fs::perms::owner_all); }
        } restore{folder.toStdString()};

        QStringList argv{QStringLiteral(QUILLMERE_BINARY)};
        if (!byUser)
            argv << QStringLiteral(":silent");
        if (::geteuid() == 0)
            argv = QStringList{QStringLiteral("setpriv"),
                               QStringLiteral("--bounding-set=-dac_override,-dac_read_search"), QStringLiteral("--")} +
                   argv;
        ChildProcess& copy = env.StartProcess(argv);
        QStringList mainWindow;
        if (byUser) {
            ASSERT_TRUE(ProgramUnderTest::WaitFor(
                [&] { return (mainWindow = program.FindWindows(QStringLiteral("Quillmere"))).size() == 1; }));
        }
        const std::string refused = "Actions.txt could not be saved (Permission denied)";
        ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.CountLogLines(refused) == 1; }, 20000))
            << program.Log() << copy.LogText().toStdString();
        EXPECT_EQ(logind.CallStrings("Suspend"), std::vector<std::string>{"Suspend(true)"});

        if (byUser) {
            // A box titled as the window, besides the window itself.
            const auto box = [&] {
                QStringList boxes = program.FindWindows(QStringLiteral("Quillmere"));
                boxes.removeAll(mainWindow.front());
                return boxes;
            };
            QStringList open;
            ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return (open = box()).size() == 1; }));
            program.SendKey(open.front(), QStringLiteral("Return"));
            ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return box().isEmpty(); }));
            program.SendKey(mainWindow.front(), QStringLiteral("alt+f"));
            ProgramUnderTest::Run({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("x")});
            // The program waits on the box that says what is lost.
            ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return (open = box()).size() == 1; }))
                << copy.LogText().toStdString();
            EXPECT_TRUE(copy.IsRunning());
            program.SendKey(open.front(), QStringLiteral("Return"));
        } else {
            ::kill(copy.Pid(), SIGTERM);
        }
        ASSERT_EQ(copy.WaitForExit(10000), 0) << copy.LogText().toStdString();
        EXPECT_EQ(program.CountLogLines(refused), 2) << program.Log();
        EXPECT_EQ(program.CountLogLines("Quillmere Closing..."), 1);
        EXPECT_TRUE(copy.LogText().contains(
            QStringLiteral("Quillmere: the scheduled actions could not be saved to %1/Actions.txt (Permission denied); "
                           "the changes that could not be saved are lost.\n")
                .arg(folder)))
            << copy.LogText().toStdString();
        QFile file(folder + QStringLiteral("/Actions.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), stored);
    }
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
