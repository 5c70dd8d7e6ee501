#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <string>
#include <vector>

#include "ProgramUnderTest.h"

using namespace quillmere::test;

namespace {

const QString kTipTitle = QStringLiteral("Tip of the Day");

// The byte offset just after the first tip line of the tips that ship with the program:
// where the next showing goes on once the first tip has been shown.
int AfterFirstShippedTip() {
    QFile file(QStringLiteral(QUILLMERE_SHIPPED_TIPS));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int offset = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        offset += static_cast<int>(line.size());
        if (!line.isEmpty() && !QByteArray(";\t \n\r").contains(line.at(0)))
            return offset;
    }
    return -1;
}

struct Tip : ::testing::Test {
    QString WaitForWindow(const QString& title) {
        QString found;
        ProgramUnderTest::WaitFor([&] {
            const QStringList windows = program.FindWindows(title);
            found = windows.size() == 1 ? windows.first() : QString();
            return !found.isEmpty();
        });
        return found;
    }
    // The tip's entries once the dialog has gone (it writes its position as it goes).
    QString TipEntries() {
        static const QRegularExpression section(QStringLiteral("\\[Tip\\]\\n([^\\[]*)"));
        return section.match(program.SettingsText()).captured(1);
    }
    bool WaitForPosition() {
        return ProgramUnderTest::WaitFor([&] { return TipEntries().contains(QStringLiteral("FilePos=")); });
    }

    TestEnvironment env;
    ProgramUnderTest program{env};
};

}  // namespace

TEST_F(Tip, AFreshStartShowsTheFirstTipOverTheShownWindowWhoseKeysWait) {
    program.OfferTipAtStartUp();
    ChildProcess& copy = program.StartAndWait({});
    const QString tip = WaitForWindow(kTipTitle);
    ASSERT_FALSE(tip.isEmpty()) << copy.LogText().toStdString();
    const QStringList main = program.FindWindows(QStringLiteral("Quillmere"));
    ASSERT_EQ(main.size(), 1);
    // The main window's dialog: no task bar entry of its own, kept above its window.
    static const QRegularExpression owner(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
    const QRegularExpressionMatch transientFor =
        owner.match(ProgramUnderTest::Run({"xprop", "-id", tip, "WM_TRANSIENT_FOR"}));
    ASSERT_TRUE(transientFor.hasMatch());
    EXPECT_EQ(QString::number(transientFor.captured(1).toULongLong(nullptr, 16)), main.first());

    // The main window's accelerators wait while the modal tip is open.
    program.SendKey(main.first(), QStringLiteral("ctrl+n"));
    program.SendKey(tip, QStringLiteral("Escape"));
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] { return program.FindWindows(kTipTitle).isEmpty(); }));
    ASSERT_TRUE(WaitForPosition()) << program.SettingsText().toStdString();
    EXPECT_TRUE(TipEntries().contains(QStringLiteral("FilePos=%1\n").arg(AfterFirstShippedTip())))
        << TipEntries().toStdString();
    EXPECT_FALSE(TipEntries().contains(QStringLiteral("StartUp=")));  // Escape keeps the choice as it was
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere - Add Action")).isEmpty());

    program.SendKey(main.first(), QStringLiteral("ctrl+n"));
    EXPECT_FALSE(WaitForWindow(QStringLiteral("Quillmere - Add Action")).isEmpty());
}

TEST_F(Tip, ASilentStartWithTheTipTurnedOffShowsNone) {
    // The harness's settings file turns it off.
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":silent")});
    // The dialog is made, and read its tip, before start-up decides not to show it.
    ASSERT_TRUE(WaitForPosition()) << copy.LogText().toStdString();
    EXPECT_TRUE(program.FindWindows(kTipTitle).isEmpty());
    EXPECT_TRUE(copy.IsRunning());
}

TEST_F(Tip, StartsWithAnActionCodeShowNone) {
    MockPeer logind = env.StartLogind();
    program.OfferTipAtStartUp();
    ChildProcess& first = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(ProgramUnderTest::WaitFor([&] {
        return program.CountLogLines("Action\tStand By Computer\tCompleted") == 1;
    })) << first.LogText().toStdString();
    ChildProcess& second = program.Start({QStringLiteral("1010")});
    ASSERT_TRUE(second.WaitForExit(20000).has_value());
    EXPECT_EQ(program.CountLogLines("Action\tStand By Computer\tCompleted"), 2) << program.Log();
    EXPECT_TRUE(program.FindWindows(kTipTitle).isEmpty());
    // Not even made: it read no tip.
    EXPECT_FALSE(program.SettingsText().contains(QStringLiteral("FilePos"))) << program.SettingsText().toStdString();
}

TEST_F(Tip, ComesBeforeTheDailyActionsAndATerminationDuringItEndsCleanly) {
    program.OfferTipAtStartUp();
    program.StartTray();
    ChildProcess& copy = program.StartAndWait({QStringLiteral(":dailyaction")});
    ASSERT_FALSE(WaitForWindow(kTipTitle).isEmpty()) << copy.LogText().toStdString();
    const QString daily = QStringLiteral("Quillmere : Add, View or Delete Daily Actions");
    EXPECT_TRUE(program.FindWindows(daily).isEmpty());
    EXPECT_TRUE(program.FindWindows(QStringLiteral("Quillmere")).isEmpty());  // a start in the tray

    ::kill(copy.Pid(), SIGTERM);
    const auto exit = copy.WaitForExit(10000);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(*exit, 0) << copy.LogText().toStdString();
    EXPECT_EQ(program.LogMessages(),
              (std::vector<std::string>{"Quillmere Starting...", ProgramUnderTest::EndedByThisTest(),
                                        "Quillmere Closing..."}));
    EXPECT_TRUE(TipEntries().contains(QStringLiteral("FilePos=")));  // the tip kept its place as it went
}
