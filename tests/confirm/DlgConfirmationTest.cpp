// The countdown dialog on the offscreen platform: its controls, keys and timer reach
// CConfirmationController, whose own tests hold what the countdown does, and it draws what
// it is told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "confirm/ConfirmationCountdown.h"
#include "confirm/DlgConfirmation.h"
#include "fakes/Fakes.h"
#include "fakes/ScriptedMessageBoxes.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ConfirmationCases.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace quillmere;
using namespace quillmere::test;

namespace {

// Milliseconds per tick, short so that whole countdowns can run in a test: a count of 3 accepts
// after 4 ticks, or 200 ms.
constexpr int kTick = 50;
// Long enough that no tick comes while a test drives the controls.
constexpr int kNoTick = 600000;

// The action name in this sentence must match the one that DialogRun sets.
QString Text(int seconds) {
    return QStringLiteral("Action Stand By Computer will be performed in %1 Seconds.").arg(seconds);
}

struct ConfirmationTest : ::testing::Test {
    ConfirmationTest() { settings.SetStore(&store); }

    void StoreDuration(int seconds) { store.ints[{keys::kSettings, keys::kConfirmationDuration}] = seconds; }
    // Looks in the map itself instead of asking settings, so a missing key stays distinct from a
    // stored 0.
    std::optional<int> StoredDuration() const {
        auto it = store.ints.find({keys::kSettings, keys::kConfirmationDuration});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }

    // Declared before settings, which is given its address, so it is destroyed after settings.
    MemorySettingsStore store;
    CAppSettings settings;
};

// One dialog with what it showed at each step, timed from just before it opened.
struct DialogRun {
    struct State {
        qint64 ms;
        QString status;
        int progress;
        int maximum;
        bool finished;
    };

    DialogRun(CAppSettings& settings, int tick) : dialog(settings, nullptr, tick) {
        dialog.SetActionName("Stand By Computer");
        doItNow = dialog.findChild<QPushButton*>(QStringLiteral("doItNow"));
        cancel = dialog.findChild<QPushButton*>(QStringLiteral("cancel"));
        status = dialog.findChild<QLabel*>(QStringLiteral("status"));
        progress = dialog.findChild<QProgressBar*>(QStringLiteral("progress"));
        seconds = dialog.findChild<QLineEdit*>(QStringLiteral("secondsNextTime"));
        QObject::connect(&dialog, &CDlgConfirmation::countdownAdvanced, &dialog, [this] {
            states.push_back({clock.elapsed(), status->text(), progress->value(), progress->maximum(),
                              dialog.Countdown()->Finished()});
        });
        QObject::connect(&dialog, &QDialog::finished, &dialog, [this](int r) {
            result = r;
            finishedMs = clock.elapsed();
        });
    }

    // The clock starts first, so the measured times include all of the dialog's own waiting and
    // can serve as lower bounds.
    void Open() {
        clock.start();
        dialog.open();
    }
    bool WaitFinished(int timeoutMs = 10000) {
        return QTest::qWaitFor([this] { return result.has_value(); }, timeoutMs);
    }
    // Stops waiting once the dialog has ended, even with fewer states, so an early end does not
    // use up the whole timeout. A true result therefore does not by itself promise that count
    // states exist.
    bool WaitStates(size_t count) {
        return QTest::qWaitFor([&] { return states.size() >= count || result.has_value(); }, 10000);
    }
    bool WidgetsFound() const { return doItNow && cancel && status && progress && seconds; }

    CDlgConfirmation dialog;
    QPushButton* doItNow;
    QPushButton* cancel;
    QLabel* status;
    QProgressBar* progress;
    QLineEdit* seconds;
    QElapsedTimer clock;
    std::vector<State> states;
    std::optional<int> result;
    qint64 finishedMs = -1;
};

}  // namespace

// Tick k (1..N) fills the bar to k and shows the count N - k + 1; tick N + 1 accepts.
// Times are lower bounds only: the dialog can be late on a busy machine, never early.
TEST_F(ConfirmationTest, CountsDownAgainstTheClockAndAcceptsOneTickAfterTheLastCount) {
    for (int n : kCountdownLengths) {
        SCOPED_TRACE(n);
        StoreDuration(n);
        DialogRun run(settings, kTick);
        ASSERT_TRUE(run.WidgetsFound());
        run.Open();
        EXPECT_EQ(run.status->text(), "");
        EXPECT_EQ(run.progress->value(), 0);
        EXPECT_EQ(run.seconds->text(), QString::number(n));

        ASSERT_TRUE(run.WaitFinished());
        EXPECT_EQ(*run.result, QDialog::Accepted);
        EXPECT_GE(run.finishedMs, (n + 1) * kTick);
        EXPECT_FALSE(run.dialog.isVisible());

        ASSERT_FALSE(run.states.empty());
        int lastProgress = 0;
        for (const DialogRun::State& s : run.states) {
            EXPECT_EQ(s.finished, &s == &run.states.back());
            if (s.finished)
                break;
            EXPECT_GT(s.progress, lastProgress);
            EXPECT_EQ(s.status, Text(n - s.progress + 1));
            EXPECT_GE(s.ms, s.progress * kTick);
            EXPECT_EQ(s.maximum, n);
            lastProgress = s.progress;
        }
        // The last state stays on show as the dialog ends: count 1, full bar.
        const DialogRun::State& last = run.states.back();
        EXPECT_GE(last.ms, (n + 1) * kTick);
        EXPECT_EQ(last.progress, n);
        EXPECT_EQ(last.status, n == 0 ? QString() : Text(1));
        // The seconds box still shows what was stored, and nothing was written.
        EXPECT_EQ(run.seconds->text(), QString::number(n));
        EXPECT_EQ(StoredDuration(), n);
    }
}

TEST_F(ConfirmationTest, OpeningReadsTheStoredDurationAndStoresNothing) {
    for (const StoredLengthCase& c : kStoredLengthCases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : std::string("none"));
        store.ints.clear();
        if (c.stored)
            StoreDuration(*c.stored);
        DialogRun run(settings, kNoTick);
        ASSERT_TRUE(run.WidgetsFound());
        run.Open();
        ASSERT_NE(run.dialog.Countdown(), nullptr);
        EXPECT_EQ(run.dialog.Countdown()->Duration(), c.used);
        EXPECT_EQ(run.seconds->text(), QString::number(c.used));
        EXPECT_EQ(run.progress->maximum(), std::max(1, c.used));
        EXPECT_EQ(StoredDuration(), c.stored);
        run.dialog.reject();
    }
}

TEST_F(ConfirmationTest, ButtonsKeysAndCloseBoxGiveTheirResults) {
    auto act = [](ConfirmationEnd end, DialogRun& r) {
        switch (end) {
        case ConfirmationEnd::DoItNow: QTest::mouseClick(r.doItNow, Qt::LeftButton); break;
        case ConfirmationEnd::Enter: QTest::keyClick(r.dialog.focusWidget(), Qt::Key_Return); break;
        case ConfirmationEnd::EnterInSecondsBox:
            // Moves the focus away from Do It Now, so that the key arrives while the spin box has
            // it.
            r.seconds->setFocus();
            QTest::keyClick(r.seconds, Qt::Key_Enter);
            break;
        case ConfirmationEnd::Cancel: QTest::mouseClick(r.cancel, Qt::LeftButton); break;
        case ConfirmationEnd::Escape: QTest::keyClick(r.dialog.focusWidget(), Qt::Key_Escape); break;
        case ConfirmationEnd::CloseBox: r.dialog.close(); break;
        }
    };
    for (const EndCase& c : kEndCases) {
        SCOPED_TRACE(c.how);
        const int expected = c.accepted ? QDialog::Accepted : QDialog::Rejected;
        // Nothing is stored in this test, so the count has its default length of 15 and would
        // accept by itself only after 16 ticks, about 800 ms. The input comes long before that.
        DialogRun run(settings, kTick);
        ASSERT_TRUE(run.WidgetsFound());
        QWidget* focusAtOpening = nullptr;
        // exec blocks until the dialog ends, so the input is queued beforehand and runs once the
        // dialog's loop is turning. The focus is noted first because acting can move it.
        QTimer::singleShot(0, &run.dialog, [&] {
            focusAtOpening = run.dialog.focusWidget();
            act(c.end, run);
        });
        // Started by hand because exec takes the place of Open, and the handlers read this clock.
        run.clock.start();
        // As the engine runs it: modally, waiting for the answer.
        EXPECT_EQ(run.dialog.exec(), expected);
        EXPECT_EQ(focusAtOpening, run.doItNow);

        // Ended is ended: the countdown must not go on and accept later.
        const size_t statesAtEnd = run.states.size();
        // Three ticks are enough for a countdown that was still running to record further states.
        QTest::qWait(3 * kTick);
        EXPECT_EQ(run.states.size(), statesAtEnd);
        EXPECT_EQ(run.dialog.result(), expected);
    }
}

TEST_F(ConfirmationTest, TypedDurationIsStoredAtOnceButTheRunningCountKeepsItsLength) {
    StoreDuration(3);
    {
        DialogRun run(settings, kTick);
        ASSERT_TRUE(run.WidgetsFound());
        run.Open();
        ASSERT_TRUE(run.WaitStates(1));
        run.seconds->selectAll();
        QTest::keyClicks(run.seconds, QStringLiteral("30"));
        EXPECT_EQ(StoredDuration(), 30);

        ASSERT_TRUE(run.WaitFinished());
        EXPECT_EQ(*run.result, QDialog::Accepted);
        EXPECT_GE(run.finishedMs, 4 * kTick);
        EXPECT_EQ(run.states.back().progress, 3);
        EXPECT_EQ(run.states.back().maximum, 3);
        EXPECT_EQ(run.states.back().status, Text(1));
        EXPECT_EQ(run.seconds->text(), QString::number(30));
    }
    DialogRun next(settings, kNoTick);
    next.Open();
    EXPECT_EQ(next.dialog.Countdown()->Duration(), 30);
    EXPECT_EQ(next.seconds->text(), QString::number(30));
    next.dialog.reject();
}

TEST_F(ConfirmationTest, SecondsBoxStepsUpAndStaysInRange) {
    StoreDuration(5);
    DialogRun run(settings, kNoTick);
    ASSERT_TRUE(run.WidgetsFound());
    run.Open();
    auto type = [&](const QString& text) {
        run.seconds->selectAll();
        QTest::keyClicks(run.seconds, text);
    };

    QTest::keyClick(run.seconds, Qt::Key_Up);
    EXPECT_EQ(run.seconds->text(), QString::number(6));
    EXPECT_EQ(StoredDuration(), 6);
    QTest::keyClick(run.seconds, Qt::Key_Down);
    QTest::keyClick(run.seconds, Qt::Key_Down);
    EXPECT_EQ(StoredDuration(), 4);

    type(QStringLiteral("3599"));
    QTest::keyClick(run.seconds, Qt::Key_Up);
    QTest::keyClick(run.seconds, Qt::Key_Up);
    EXPECT_EQ(run.seconds->text(), QString::number(3600));
    EXPECT_EQ(StoredDuration(), 3600);

    // A digit past the top is refused, not stored.
    type(QStringLiteral("9999"));
    EXPECT_EQ(run.seconds->text(), QStringLiteral("999"));
    EXPECT_EQ(StoredDuration(), 999);

    type(QStringLiteral("0"));
    QTest::keyClick(run.seconds, Qt::Key_Down);
    EXPECT_EQ(StoredDuration(), 0);

    // None of it touches the count in progress.
    EXPECT_EQ(run.dialog.Countdown()->Duration(), 5);
    EXPECT_EQ(run.progress->maximum(), 5);
    run.dialog.reject();
}

// An emptied box stores nothing; Do It Now then refuses it as no integer and leaves the
// dialog open without counting, the way Enter does, until the box holds a number again.
TEST_F(ConfirmationTest, EmptiedSecondsBoxStoresNothingAndDoItNowRefusesIt) {
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter" : "Do It Now");
        StoreDuration(2);
        ScriptedMessageBoxes boxes;
        DialogRun run(settings, kTick);
        ASSERT_TRUE(run.WidgetsFound());
        run.Open();
        run.seconds->setFocus();
        run.seconds->selectAll();
        QTest::keyClick(run.seconds, Qt::Key_Backspace);
        EXPECT_EQ(run.seconds->text(), "");
        EXPECT_EQ(StoredDuration(), 2);

        if (byEnter)
            QTest::keyClick(run.seconds, Qt::Key_Return);
        else
            QTest::mouseClick(run.doItNow, Qt::LeftButton);
        EXPECT_EQ(boxes.AskedTexts(), std::vector<QString>{QStringLiteral("Enter an integer.")});
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].owner, &run.dialog);
        EXPECT_EQ(boxes.Asked()[0].title, QStringLiteral("Quillmere"));
        EXPECT_EQ(boxes.Asked()[0].icon, QMessageBox::Information);
        EXPECT_EQ(run.dialog.focusWidget(), run.seconds);
        // Past the whole countdown: still open, nothing run.
        QTest::qWait(4 * kTick);
        EXPECT_FALSE(run.result.has_value());
        EXPECT_TRUE(run.dialog.isVisible());

        QTest::keyClicks(run.seconds, QStringLiteral("9"));
        EXPECT_EQ(StoredDuration(), 9);
        QTest::mouseClick(run.doItNow, Qt::LeftButton);
        ASSERT_TRUE(run.result.has_value());
        EXPECT_EQ(*run.result, QDialog::Accepted);
        EXPECT_EQ(boxes.Asked().size(), 1u);
    }
}

TEST_F(ConfirmationTest, WindowIsAnOnTopToolWindowThatTakesTheForeground) {
    // The program's main window: hidden in the tray, or shown and active.
    QWidget mainWindow;
    for (bool mainShown : {false, true}) {
        SCOPED_TRACE(mainShown);
        if (mainShown) {
            mainWindow.show();
            mainWindow.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
        }
        DialogRun run(settings, kNoTick);
        ASSERT_TRUE(run.WidgetsFound());
        EXPECT_EQ(run.dialog.windowTitle(), "Quillmere - Action Confirmation");
        EXPECT_EQ(run.dialog.windowType(), Qt::Tool);
        EXPECT_TRUE(run.dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(run.dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(run.doItNow->text(), "Do It Now");
        EXPECT_TRUE(run.doItNow->isDefault());
        EXPECT_EQ(run.cancel->text(), "Cancel");
        EXPECT_EQ(run.seconds->maxLength(), 4);
        bool labelled = false;
        for (QLabel* label : run.dialog.findChildren<QLabel*>())
            labelled = labelled || (label->text() == "Seconds Next Time" && label->buddy() == run.seconds);
        EXPECT_TRUE(labelled);

        run.Open();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&run.dialog));
        EXPECT_EQ(QApplication::activeWindow(), &run.dialog);
        EXPECT_EQ(QApplication::focusWidget(), run.doItNow);
        run.dialog.reject();
    }
}
