#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "ScheduleWorld.h"
#include "engine/AppEngine.h"
#include "fakes/FakeDesktopActions.h"
#include "fakes/FakeHotKeys.h"
#include "fakes/FakeWakeTimers.h"
#include "fakes/ScriptedEngine.h"
#include "fakes/TempFolder.h"
#include "settings/SettingsKeys.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_row::kExecuteAt;
using schedule_row::kState;
using schedule_row::kTimeRemaining;

TEST(TimeRemaining, TextsAndFiringByDistance) {
    struct Case {
        long long seconds;
        const char* text;  // after the first refresh; nullptr when the entry fires at once
    };
    // Parts that are zero are left out, the unit names stay plural, and each part ends in a space,
    // including the last. 90061 is 86400 + 3600 + 60 + 1, hence one of each; 7200 leaves only the
    // hours.
    const Case
        cases[] =
            {
                {90061, "1 Days 1 Hours 1 Minutes 1 Seconds "},
                {7200, "2 Hours "},
                {30, "30 Seconds "},
                {1, "1 Seconds "},
                {2 * 86400 + 59, "2 Days 59 Seconds "},
                {0, nullptr},
                {-60, nullptr},  // woken late: fires at the first refresh
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ScheduleWorld w;
        w.AddIn(c.seconds, action::Restart);
        w.refresher.RefreshSchedule();
        // An entry that is already due is fired and removed within the first refresh, so no cell
        // is left to compare.
        if (!c.text) {
            EXPECT_EQ(w.fired, std::vector<ActionCode>{action::Restart});
            EXPECT_EQ(w.rows.Count(), 0);
            continue;
        }
        EXPECT_TRUE(w.fired.empty());
        // The text is checked before the clock moves, because the next refresh overwrites the
        // cell. Advancing by seconds - 1 then leaves exactly one second, which must not fire yet.
        EXPECT_EQ(w.Cell(0, kTimeRemaining), c.text);
        // It fires at the first refresh at or after its time, not before.
        w.clock.Advance(c.seconds - 1);
        w.refresher.RefreshSchedule();
        EXPECT_TRUE(w.fired.empty());
        EXPECT_EQ(w.Cell(0, kTimeRemaining), "1 Seconds ");
        w.clock.Advance(1);
        w.refresher.RefreshSchedule();
        EXPECT_EQ(w.fired, std::vector<ActionCode>{action::Restart});
        EXPECT_EQ(w.rows.Count(), 0);
    }
}

// Rows 1 to 3 are due together. The one that is five seconds late fires last because row order
// decides, not the due time.
TEST(RefreshSchedule, DueEntriesFireInRowOrderAndTheRowBelowGetsItsText) {
    ScheduleWorld w;
    w.AddIn(100, action::MonitorOn);
    w.AddIn(0, action::ShutDown);
    w.AddIn(0, action::Restart);
    w.AddIn(-5, action::StandBy);
    w.AddIn(3600, action::Hibernate);
    std::vector<int> rowsWhileRunning;
    // The count is taken while the action is still running, so it includes the row being fired.
    w.onRun = [&](ActionCode) { rowsWhileRunning.push_back(w.rows.Count()); };

    w.refresher.RefreshSchedule();

    EXPECT_EQ(w.fired, (std::vector<ActionCode>{action::ShutDown, action::Restart, action::StandBy}));
    // Each row goes only once its action has returned.
    EXPECT_EQ(rowsWhileRunning, (std::vector<int>{5, 4, 3}));
    // Each removal moves the next row up into the same index, so a pass that stepped on after
    // removing would skip a due neighbour. Hibernate started in row 4, ends in row 1 and still
    // gets its text in this same refresh.
    EXPECT_EQ(w.Codes(), (std::vector<ActionCode>{action::MonitorOn, action::Hibernate}));
    EXPECT_EQ(w.Cell(0, kTimeRemaining), "1 Minutes 40 Seconds ");
    EXPECT_EQ(w.Cell(1, kTimeRemaining), "1 Hours ");
    EXPECT_EQ(w.dailyChecks, 1);
    EXPECT_FALSE(w.refresher.IsBusy());
}

// Seen from the start, the entries are due at 1, 6 and 101 seconds. The first fires at second 1,
// and its action lasts until second 11, by which time the second entry is overdue as well.
TEST(RefreshSchedule, AConfirmationInProgressHoldsBackTheOthersUntilItReturns) {
    ScheduleWorld w;
    w.AddIn(1, action::ShutDown);
    w.AddIn(6, action::Restart);
    w.AddIn(101, action::StandBy);
    w.refresher.RefreshSchedule();
    ASSERT_EQ(w.Cell(1, kTimeRemaining), "6 Seconds ");
    w.clock.Advance(1);

    // The callback runs for each fired entry, so it leaves early for Restart; otherwise the ten
    // simulated ticks would be repeated.
    w.onRun = [&](ActionCode code) {
        if (code != action::ShutDown)
            return;
        // The countdown's nested event loop keeps refreshing while the clock runs on.
        for (int tick = 0; tick < 10; ++tick) {
            w.clock.Advance(1);
            w.refresher.RefreshSchedule();
        }
        // Nested refreshes see the busy flag and neither fire nor write texts, so both cells still
        // hold what the first refresh wrote at second 0.
        EXPECT_TRUE(w.refresher.IsBusy());
        EXPECT_EQ(w.fired.size(), 1u);
        EXPECT_EQ(w.Cell(1, kTimeRemaining), "6 Seconds ");
        EXPECT_EQ(w.Cell(2, kTimeRemaining), "1 Minutes 41 Seconds ");
    };
    w.refresher.RefreshSchedule();

    // One check for the first refresh, one for the outer refresh that fires, and ten nested ones.
    EXPECT_EQ(w.dailyChecks, 12);  // the daily check runs on nested refreshes too
    // Restart became due only while the first action was running, yet it fires in the same outer
    // refresh, so the time is read again after an action returns. The remaining text follows that
    // later time too: 101 - 11 is 90 seconds.
    EXPECT_EQ(w.fired, (std::vector<ActionCode>{action::ShutDown, action::Restart}));
    EXPECT_EQ(w.Codes(), std::vector<ActionCode>{action::StandBy});
    EXPECT_EQ(w.Cell(0, kTimeRemaining), "1 Minutes 30 Seconds ");
    EXPECT_FALSE(w.refresher.IsBusy());
}

// The rows that must stay untouched are disabled, have a state that merely begins with Enabled, or
// have a time that is empty or cannot be parsed. The last two rows show that the state is matched
// as a whole word but in any case.
TEST(RefreshSchedule, OnlyEnabledReadableRowsAreTouched) {
    ScheduleWorld w;
    const std::string dueNow = w.dateTime.FormatDateTime(w.clock.Now());
    const std::string later = w.dateTime.FormatDateTime(w.clock.Now().AddSeconds(30));
    w.list.AddScheduledAction(action::ShutDown, 0, 0, 0, 0, false);
    w.rows.Append({"Restart Computer", dueNow, "", "Disabled"}, action::Restart);
    w.rows.Append({"Restart Computer", dueNow, "", "Enabledx"}, action::Restart);
    w.rows.Append({"Restart Computer", "", "", "Enabled"}, action::Restart);
    w.rows.Append({"Restart Computer", "not a date", "", "Enabled"}, action::Restart);
    w.rows.Append({"Stand By Computer", later, "", "eNaBlEd"}, action::StandBy);
    w.rows.Append({"Hibernate Computer", dueNow, "", "ENABLED"}, action::Hibernate);

    // The clock stands still over the three refreshes, so repeating them must not change the
    // outcome: an unreadable row is neither fired nor removed on a later pass.
    for (int tick = 0; tick < 3; ++tick)
        w.refresher.RefreshSchedule();

    EXPECT_EQ(w.fired, std::vector<ActionCode>{action::Hibernate});
    ASSERT_EQ(w.rows.Count(), 6);  // the seventh fired
    EXPECT_EQ(w.Cell(0, kState), "Disabled");
    EXPECT_EQ(w.Cell(0, kExecuteAt), "");
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(w.Cell(row, kTimeRemaining), row == 5 ? "30 Seconds " : "") << row;
}

// Both conditions are needed: a file with the switch at 0 stays silent, and so does the switch at
// 1 with an empty file name.
TEST(RefreshSchedule, SoundPlaysBeforeTheActionOnlyWithRunWavAndAFile) {
    struct Case {
        int runWav;
        const char* file;
        bool plays;
    };
    const Case cases[] = {{0, "/sounds/bell.wav", false}, {1, "", false}, {1, "/sounds/bell.wav", true}};
    for (const Case& c : cases) {
        ScheduleWorld w;
        w.store.ints[{keys::kSettings, keys::kRunWav}] = c.runWav;
        w.store.strings[{keys::kSettings, keys::kWavFile}] = c.file;
        w.AddIn(0, action::MonitorOff);
        w.refresher.RefreshSchedule();
        // Sound and action write to the same event list, so comparing the list checks their order
        // as well as whether the sound played.
        const std::vector<std::string> expected =
            c.plays ? std::vector<std::string>{"sound /sounds/bell.wav", "run 9"} : std::vector<std::string>{"run 9"};
        EXPECT_EQ(w.events, expected) << c.runWav << " '" << c.file << "'";
    }
}

TEST(RefreshSchedule, ATimeTextParsedOnceStillFollowsTheCell) {
    // Counts the conversions that reach the date-time text.
    struct CountingText : FakeDateTimeText {
        std::optional<Moment> Parse(const std::string& text) const override {
            ++parses;
            return FakeDateTimeText::Parse(text);
        }
        mutable int parses = 0;
    };
    FakeClock clock;
    CountingText text;
    MemorySettingsStore store;
    CAppSettings settings;
    settings.SetStore(&store);
    std::vector<std::string> events;
    FakeSound sound(events);
    CPlainScheduleRows rows;
    CScheduleList list(rows, clock, text);
    std::vector<ActionCode> fired;
    CScheduleRefresher refresher(rows, clock, text, settings, sound, [&](ActionCode c) { fired.push_back(c); });
    for (int i = 1; i <= 5; ++i)
        list.AddScheduledActionAt(action::StandBy, true, clock.Now().AddSeconds(100 * i));

    for (int tick = 0; tick < 3; ++tick) {
        clock.Advance(1);
        refresher.RefreshSchedule();
    }
    EXPECT_EQ(text.parses, 5);
    EXPECT_EQ(rows.Text(0, kTimeRemaining), "1 Minutes 37 Seconds ");

    rows.SetText(0, kExecuteAt, text.FormatDateTime(clock.Now().AddSeconds(10)));
    rows.SetText(1, kExecuteAt, text.FormatDateTime(clock.Now()));
    refresher.RefreshSchedule();
    EXPECT_EQ(text.parses, 7);
    EXPECT_EQ(fired, std::vector<ActionCode>{action::StandBy});
    EXPECT_EQ(rows.Count(), 4);
    EXPECT_EQ(rows.Text(0, kTimeRemaining), "10 Seconds ");

    // Told by the list the moment each row is made from, the refresher reads none of
    // those texts again; a text written into a cell afterwards is read.
    list.SetRowMadeHook([&](const std::string& made, const Moment& at) { refresher.NoteTime(made, at); });
    list.AddScheduledActionAt(action::Restart, true, clock.Now().AddSeconds(30));
    list.AddScheduledActionAt(action::Hibernate, true, clock.Now().AddSeconds(40));
    rows.SetText(5, kExecuteAt, text.FormatDateTime(clock.Now().AddSeconds(50)));
    refresher.RefreshSchedule();
    EXPECT_EQ(text.parses, 8);
    EXPECT_EQ(rows.Text(4, kTimeRemaining), "30 Seconds ");
    EXPECT_EQ(rows.Text(5, kTimeRemaining), "50 Seconds ");
}

namespace {

// The schedule's owner: the view with its rows and its refresher.
struct OwnedSchedule {
    // Members are built in the order they are declared, not as listed here, so rows must stay
    // declared first: the list and the refresher are constructed with it and are destroyed before
    // it.
    OwnedSchedule(ScheduleWorld& w, std::function<void(ActionCode)> run)
        : list(rows, w.clock, w.dateTime), refresher(rows, w.clock, w.dateTime, w.settings, w.sound, std::move(run)) {}
    CPlainScheduleRows rows;
    CScheduleList list;
    CScheduleRefresher refresher;
};

}  // namespace

TEST(RefreshSchedule, EndsWithoutTouchingTheRowsWhenTheOwnerIsDestroyedMeanwhile) {
    // The program is closed while the fired action waits: from the action itself, and
    // from the daily check (a daily action's confirmation). Run under AddressSanitizer,
    // any later use of the rows or the refresher shows up as a fault.
    for (const bool fromDailyCheck : {false, true}) {
        ScheduleWorld w;
        // Declared before it is filled because the callback given to the new object captures this
        // pointer by reference and resets it later.
        std::unique_ptr<OwnedSchedule> view;
        std::vector<ActionCode> fired;
        view = std::make_unique<OwnedSchedule>(w, [&](ActionCode code) {
            // The code is recorded before the reset, since the reset can destroy the refresher
            // together with the callback it holds. The fired list lives outside the view and so
            // survives to be checked.
            fired.push_back(code);
            view.reset();
        });
        if (fromDailyCheck)
            view->refresher.SetDailyCheck([&] { view.reset(); });
        view->list.AddScheduledActionAt(action::ShutDown, true, w.clock.Now());
        // A second due entry gives the refresh something to go on with, so continuing after the
        // owner has gone would show up as a second fired action.
        view->list.AddScheduledActionAt(action::Restart, true, w.clock.Now());

        view->refresher.RefreshSchedule();

        EXPECT_EQ(view, nullptr);
        // With the view destroyed from the daily check nothing fires at all, because the check
        // runs before the due rows are handled.
        EXPECT_EQ(fired, fromDailyCheck ? std::vector<ActionCode>{} : std::vector<ActionCode>{action::ShutDown});
    }
}

// Detaching while the action runs takes effect before the row would be removed, so even the fired
// entry stays in the list. The second refresh then neither fires it again nor touches the other
// row, but still runs the daily check, which gives a count of 2.
TEST(RefreshSchedule, DetachedDuringAnActionLeavesTheRowsAlone) {
    ScheduleWorld w;
    w.AddIn(0, action::ShutDown);
    w.AddIn(0, action::Restart);
    w.onRun = [&](ActionCode) { w.refresher.Detach(); };

    w.refresher.RefreshSchedule();
    w.refresher.RefreshSchedule();

    EXPECT_EQ(w.fired, std::vector<ActionCode>{action::ShutDown});
    EXPECT_EQ(w.Codes(), (std::vector<ActionCode>{action::ShutDown, action::Restart}));
    EXPECT_EQ(w.dailyChecks, 2);
    EXPECT_FALSE(w.refresher.IsBusy());
}

// The hook reads the row count itself: starting from three rows it sees 2 and then 1, so a
// listener can rely on the rows being current when it is called.
TEST(RefreshSchedule, EachRemovalIsReportedAfterTheRowIsGone) {
    ScheduleWorld w;
    w.AddIn(0, action::ShutDown);
    w.AddIn(0, action::Restart);
    w.AddIn(50, action::StandBy);
    std::vector<int> countsAtHook;
    w.refresher.SetRowRemovedHook([&] { countsAtHook.push_back(w.rows.Count()); });

    w.refresher.RefreshSchedule();

    EXPECT_EQ(countsAtHook, (std::vector<int>{2, 1}));
}

// The entry is removed even though its action throws; if it stayed, the same failing action would
// fire again on each refresh. The exception then leaves the refresh, so Restart waits for the next
// call instead of firing in this one.
TEST(RefreshSchedule, AFailingActionStillUsesUpItsEntryAndClearsTheBusyFlag) {
    ScheduleWorld w;
    w.AddIn(0, action::ShutDown);
    w.AddIn(0, action::Restart);
    w.onRun = [](ActionCode code) {
        if (code == action::ShutDown)
            throw std::runtime_error("gone");
    };

    // The view's timer handler catches and discards what a refresh throws.
    EXPECT_THROW(w.refresher.RefreshSchedule(), std::runtime_error);
    // A busy flag left set by the exception would make later refreshes behave as nested ones and
    // hold back the remaining entries for good.
    EXPECT_FALSE(w.refresher.IsBusy());
    EXPECT_EQ(w.Codes(), std::vector<ActionCode>{action::Restart});

    w.refresher.RefreshSchedule();
    EXPECT_EQ(w.fired, (std::vector<ActionCode>{action::ShutDown, action::Restart}));
    EXPECT_EQ(w.rows.Count(), 0);
}

// Connects the refresher to an engine to check that a scheduled action obeys the engine's
// confirmation switch. At 1 a dialog appears and its answer decides whether the power call is
// made; at 0 the action runs without asking. The log line tells the two outcomes apart.
TEST(RefreshSchedule, FiresThroughTheEngineWithItsConfirmationSwitchAsItIs) {
    struct Case {
        int confirmationSwitch;
        bool confirmAnswer;
        std::size_t dialogs;
        const char* lastLogLine;
        std::size_t powerCalls;
    };
    const Case cases[] = {
        {1, false, 1, "Action\tStand By Computer\tCancelled", 0},
        {1, true, 1, "Action\tStand By Computer\tCompleted", 1},
        {0, false, 0, "Action\tStand By Computer\tCompleted", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastLogLine);
        ScheduleWorld w;
        TempFolder folder;
        FakePaths paths;
        paths.dataFolder = folder.Path();
        // The preferred separator is a wide character on Windows and a narrow one elsewhere;
        // comparing it with a wide literal compiles for both.
        paths.separator = std::filesystem::path::preferred_separator == L'\\' ? '\\' : '/';
        w.settings.SetPaths(&paths);
        FakePower power;
        FakeDesktop desktop;
        FakeErrors errors;
        FakeWakeTimers wakeTimers;
        FakeDesktopActions actions;
        FakeDesktopLaunchers launchers;
        ScriptedEngine engine(EngineServices{w.clock, w.dateTime, power, desktop, errors, w.settings, wakeTimers,
                                             actions.windows, actions.screenSaver, actions.proxy, actions.dialUp,
                                             launchers});
        engine.SetConfirmationSwitch(c.confirmationSwitch);
        engine.confirmWhenUnscripted = c.confirmAnswer;
        // This refresher works on the world's rows but runs actions through the engine. The
        // world's own refresher is not called in this test, so the entry is handled only once.
        CScheduleRefresher refresher(w.rows, w.clock, w.dateTime, w.settings, w.sound,
                                     [&](ActionCode code) { engine.RunAction(code); });
        w.AddIn(0, action::StandBy);

        refresher.RefreshSchedule();

        EXPECT_EQ(w.rows.Count(), 0);  // used up, cancelled or not
        EXPECT_EQ(engine.Confirmations(), c.dialogs);
        // Firing from the schedule must not alter the switch, neither by turning it off to skip
        // the dialog nor by turning it on to force one.
        EXPECT_EQ(engine.ConfirmationSwitch(), c.confirmationSwitch);
        EXPECT_EQ(power.calls.size(), c.powerCalls);
        const std::string log = TempFolder::Read(w.settings.GetLogFilePath());
        const std::string last = std::string(c.lastLogLine) + "\r\n";
        // Without this check a log shorter than the expected line would make the unsigned
        // subtraction wrap, and substr would throw instead of the test failing cleanly. Only the
        // end of the log is compared, so earlier lines do not matter.
        ASSERT_GE(log.size(), last.size());
        EXPECT_EQ(log.substr(log.size() - last.size()), last);
    }
}

// What the refresh knows of the rows follows every change made to them between two
// refreshes: a row disabled, enabled, moved to another time, added or removed.
TEST(RefreshSchedule, EveryChangeOfTheRowsCountsAtTheNextRefresh) {
    ScheduleWorld w;
    w.AddIn(10, action::ShutDown);   // row 0
    w.AddIn(20, action::Restart);    // row 1
    w.AddIn(30, action::Hibernate);  // row 2
    w.refresher.RefreshSchedule();
    // The next due time is the earliest among the enabled rows, here 10 seconds from now in row 0.
    EXPECT_EQ(w.refresher.NextDue(), w.clock.Now().AddSeconds(10));

    // Disabling row 0 takes its 10 seconds out of the reckoning, and row 1 moves from 20 to 5.
    // NextDue must reflect both edits at once, with no refresh in between.
    w.rows.SetText(0, kState, "Disabled");
    w.rows.SetText(1, kExecuteAt, w.dateTime.FormatDateTime(w.clock.Now().AddSeconds(5)));
    EXPECT_EQ(w.refresher.NextDue(), w.clock.Now().AddSeconds(5));
    w.clock.Advance(5);
    w.refresher.RefreshSchedule();
    EXPECT_EQ(w.fired, std::vector<ActionCode>{action::Restart});

    // Rows 0 (disabled) and 1 (hibernate, due in 25 s); one more, due now, at the end.
    w.rows.Append({"Log Off Computer", w.dateTime.FormatDateTime(w.clock.Now()), "", "Enabled"}, action::LogOff);
    // Removing row 0 shifts the others up: Hibernate becomes row 0 and the new entry moves from
    // row 2 to row 1. Anything remembered by row index has to shift with them, or the wrong row
    // would fire.
    w.rows.Remove(0);
    w.refresher.RefreshSchedule();
    EXPECT_EQ(w.fired, (std::vector<ActionCode>{action::Restart, action::LogOff}));
    EXPECT_EQ(w.Codes(), std::vector<ActionCode>{action::Hibernate});
    EXPECT_EQ(w.Cell(0, kTimeRemaining), "25 Seconds ");

    w.rows.SetText(0, kState, "Disabled");
    // With its only row disabled the schedule has no next due time. Enabling the row again brings
    // its old time back into effect, since the time cell was left alone.
    EXPECT_EQ(w.refresher.NextDue(), std::nullopt);
    w.rows.SetText(0, kState, "Enabled");
    w.clock.Advance(25);
    w.refresher.RefreshSchedule();
    EXPECT_EQ(w.fired.back(), action::Hibernate);
    EXPECT_EQ(w.rows.Count(), 0);
}

// Only the rows in view have their time remaining written; due rows fire wherever they are.
TEST(RefreshSchedule, TimesRemainingAreWrittenForTheRowsInViewOnly) {
    struct WindowRows : CPlainScheduleRows {
        RowSpan visible;
        RowSpan VisibleRows() const override { return visible; }
    };
    ScheduleWorld w;
    WindowRows rows;
    CScheduleList list(rows, w.clock, w.dateTime);
    std::vector<ActionCode> fired;
    CScheduleRefresher refresher(rows, w.clock, w.dateTime, w.settings, w.sound,
                                 [&fired](ActionCode code) { fired.push_back(code); });
    for (int i = 0; i < 6; ++i)
        list.AddScheduledActionAt(action::StandBy, true, w.clock.Now().AddSeconds(60 + i));
    list.AddScheduledActionAt(action::Restart, true, w.clock.Now());  // row 6, out of view

    rows.visible = {1, 3};
    refresher.RefreshSchedule();
    EXPECT_EQ(fired, std::vector<ActionCode>{action::Restart});
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(rows.Text(row, kTimeRemaining), row == 1   ? "1 Minutes 1 Seconds "
                                                  : row == 2 ? "1 Minutes 2 Seconds "
                                                             : "")
            << row;

    // Scrolled: the rows now in view get their texts without a tick.
    rows.visible = {4, 99};
    refresher.RefreshTexts();
    EXPECT_EQ(rows.Text(5, kTimeRemaining), "1 Minutes 5 Seconds ");
    EXPECT_EQ(rows.Text(0, kTimeRemaining), "");
    EXPECT_EQ(fired.size(), 1u);
}
