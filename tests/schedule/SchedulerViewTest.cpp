#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeView>
#include <functional>
#include <ostream>

#include "ViewWorld.h"
#include "base/SecondTicker.h"
#include "commands/CommandIds.h"
#include "daily/RefreshPlan.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduledAction.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

using namespace quillmere;
using namespace quillmere::test;
using schedule_cases::After;
using schedule_row::kAction;
using schedule_row::kExecuteAt;
using schedule_row::kState;
using schedule_row::kTimeRemaining;

namespace {

const int kViewCommands[] = {cmd::kNewScheduledAction, cmd::kEditAction, cmd::kDeleteAction,
                             cmd::kDeleteAll,          cmd::kRefresh,    cmd::kTimeRemaining,
                             cmd::kReportStyle,        cmd::kSmallIcons, cmd::kIcons};

}  // namespace

TEST_F(ViewWorld, FirstStartShowsAnEmptyReportWithFourColumns) {
    MakeView();
    QTreeView* report = view->ReportView();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(view->DisplayStyle(), CSchedulerView::kReportStyle);
    EXPECT_EQ(view->CurrentView(), report);
    EXPECT_EQ(view->findChild<QStackedWidget*>()->currentWidget(), report);

    const QHeaderView* header = report->header();
    const char* headings[] = {"Action", "Action Execution On", "Time Remaining", "State"};
    const int widths[] = {200, 200, 300, 100};
    ASSERT_EQ(view->Model().columnCount(), 4);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(view->Model().headerData(column, Qt::Horizontal).toString(), QString::fromLatin1(headings[column]));
        EXPECT_EQ(header->sectionSize(column), widths[column]) << column;
        EXPECT_EQ(header->visualIndex(column), column);
    }
    EXPECT_EQ(header->defaultAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(report->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(report->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(report->editTriggers(), QAbstractItemView::NoEditTriggers);

    EXPECT_EQ(view->RowCount(), 0);
    EXPECT_FALSE(Enabled(cmd::kEditAction));
    EXPECT_FALSE(Enabled(cmd::kDeleteAction));
    EXPECT_FALSE(Enabled(cmd::kDeleteAll));
    EXPECT_TRUE(Enabled(cmd::kNewScheduledAction));
    EXPECT_TRUE(Enabled(cmd::kRefresh));
    EXPECT_TRUE(Checked(cmd::kReportStyle));
    EXPECT_FALSE(Checked(cmd::kIcons));
    EXPECT_FALSE(Checked(cmd::kSmallIcons));
    EXPECT_TRUE(Checked(cmd::kTimeRemaining));
    // Nothing was written for an empty start.
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(ViewWorld, TheThreeStylesShowOneModelAndOneSelection) {
    WriteFile(Line(action::Restart, TimeIn(600)) + Line(action::StandBy, TimeIn(900)));
    MakeView();
    ASSERT_EQ(view->RowCount(), 2);

    for (const schedule_cases::StyleCase& c : schedule_cases::kStyleSteps) {
        SCOPED_TRACE(c.command);
        const bool iconView = c.style != CSchedulerView::kReportStyle;
        const bool large = c.style == CSchedulerView::kLargeIconStyle;
        ASSERT_TRUE(frame->RunCommand(c.command));
        EXPECT_EQ(view->DisplayStyle(), c.style);
        EXPECT_EQ(StoredInt(keys::kDisplay), c.style);
        QAbstractItemView* shown = view->CurrentView();
        EXPECT_EQ(view->findChild<QStackedWidget*>()->currentWidget(), shown);
        EXPECT_EQ(shown, iconView ? static_cast<QAbstractItemView*>(view->IconView()) : view->ReportView());
        if (iconView) {
            EXPECT_EQ(view->IconView()->viewMode(), large ? QListView::IconMode : QListView::ListMode);
            EXPECT_EQ(view->IconView()->iconSize(), large ? QSize(32, 32) : QSize(16, 16));
        }
        EXPECT_EQ(shown->model(), &view->Model());
        EXPECT_EQ(shown->selectionModel(), view->Model().Selection());
        // Exactly one radio mark, on the chosen style.
        for (int id : {cmd::kReportStyle, cmd::kSmallIcons, cmd::kIcons})
            EXPECT_EQ(Checked(id), id == c.command) << id;
        EXPECT_NE(frame->CommandAction(c.command)->actionGroup(), nullptr);
    }

    // A row selected in one style is the selected row in the others.
    view->Model().Select(0);
    EXPECT_TRUE(view->IconView()->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_TRUE(view->ReportView()->selectionModel()->isRowSelected(0, QModelIndex()));
    // Every row shows the first picture.
    EXPECT_FALSE(view->Model().data(view->Model().index(1, kAction), Qt::DecorationRole).value<QIcon>().isNull());

    // The next start opens in the stored style.
    view.reset();
    MakeView();
    EXPECT_EQ(view->DisplayStyle(), CSchedulerView::kLargeIconStyle);
    EXPECT_EQ(view->CurrentView(), view->IconView());
    EXPECT_TRUE(Checked(cmd::kIcons));

    // A stored value of no style opens the report with its mark, and stays stored as it was.
    view.reset();
    settings.SetDisplay(7);
    MakeView();
    EXPECT_EQ(view->CurrentView(), view->ReportView());
    EXPECT_TRUE(Checked(cmd::kReportStyle));
    EXPECT_FALSE(Checked(cmd::kIcons));
    EXPECT_EQ(StoredInt(keys::kDisplay), 7);
}

// Hidden, the view has no item views and writes no time remaining; the window's first
// show makes them, sized as the settings say (Time Remaining turned off while hidden stays
// shut), at the top of the list, and the rows in view get their texts.
TEST_F(ViewWorld, TheFirstShowMakesTheViewsAndWritesTheRowsInView) {
    std::string lines;
    for (int i = 0; i < 100; ++i)
        lines += Line(action::Hibernate, TimeIn(3600 + i));
    WriteFile(lines);
    MakeView();
    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(view->findChild<QTreeView*>(), nullptr);
    EXPECT_EQ(Cell(0, kTimeRemaining), "");
    ASSERT_TRUE(frame->RunCommand(cmd::kTimeRemaining));

    ShowInFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const auto* report = view->findChild<QTreeView*>(QStringLiteral("reportView"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(report->isVisible());
    const int widths[] = {200, 200, 0, 100};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(report->header()->sectionSize(column), widths[column]) << column;
    EXPECT_FALSE(report->header()->stretchLastSection());
    EXPECT_EQ(report->indexAt(QPoint(1, 1)).row(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Cell(0, kTimeRemaining) == "1 Hours "; }, 2000));
    EXPECT_EQ(Cell(99, kTimeRemaining), "");
}

TEST_F(ViewWorld, TimeRemainingHiddenKeepsItsCellWritten) {
    WriteFile(Line(action::Hibernate, TimeIn(90061)));
    MakeView();
    const QHeaderView* header = view->ReportView()->header();
    EXPECT_EQ(Cell(0, kTimeRemaining), "");

    ASSERT_TRUE(frame->RunCommand(cmd::kTimeRemaining));
    EXPECT_EQ(header->sectionSize(kTimeRemaining), 0);
    EXPECT_EQ(StoredInt(keys::kDisplayTimeRemaining), 0);
    EXPECT_FALSE(Checked(cmd::kTimeRemaining));
    // The other columns keep their widths.
    EXPECT_EQ(header->sectionSize(kState), 100);

    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(Cell(0, kTimeRemaining), "1 Days 1 Hours 1 Minutes 1 Seconds ");
    // And through the frame's clock, as every second.
    clock.Advance(61);
    frameClock.Advance(1);
    frame->OnClockTick();
    EXPECT_EQ(Cell(0, kTimeRemaining), "1 Days 1 Hours ");

    // A start with the column off opens it hidden.
    view.reset();
    MakeView();
    EXPECT_EQ(view->ReportView()->header()->sectionSize(kTimeRemaining), 0);

    ASSERT_TRUE(frame->RunCommand(cmd::kTimeRemaining));
    EXPECT_EQ(view->ReportView()->header()->sectionSize(kTimeRemaining), 300);
    EXPECT_EQ(StoredInt(keys::kDisplayTimeRemaining), 1);
    EXPECT_TRUE(Checked(cmd::kTimeRemaining));
}

TEST_F(ViewWorld, DeleteQuestionsDecideAndTheFileFollowsAtOnce) {
    for (const schedule_cases::DeleteCase& c : schedule_cases::DeleteCases()) {
        SCOPED_TRACE(c.question + std::string(c.yes ? " Yes" : " No"));
        view.reset();
        const std::string before = Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)) +
                                   Line(action::StandBy, TimeIn(180));
        WriteFile(before);
        MakeView();
        view->Model().Select(1);

        boxes.seen.clear();
        boxes.Reply(c.yes ? QMessageBox::Yes : QMessageBox::No);
        ASSERT_TRUE(frame->RunCommand(c.command));
        const std::vector<MessageBoxRequest> asked = boxes.Asked();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("Quillmere"));
        EXPECT_EQ(asked[0].text, QString::fromLatin1(c.question));
        EXPECT_EQ(asked[0].icon, QMessageBox::Question);
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(asked[0].defaultButton, QMessageBox::Yes);
        EXPECT_EQ(asked[0].owner, view.get());
        EXPECT_EQ(Codes(), c.left);

        std::string expected;
        for (ActionCode code : c.left)
            expected += Line(code, TimeIn(code == action::ShutDown ? 60 : code == action::Restart ? 120 : 180));
        EXPECT_EQ(FileBytes(), c.yes ? expected : before);
    }
    // The questions are the view's own boxes: the log has only the frame's start.
    const std::string log = TempFolder::Read(settings.GetLogFilePath());
    EXPECT_EQ(log.find("Message Displayed"), std::string::npos) << log;
    EXPECT_NE(log.find("Quillmere Starting..."), std::string::npos);
}

TEST_F(ViewWorld, NewAddsTheDialogsEntriesSelectsTheLastAndSaves) {
    MakeView();
    const Moment monday = Moment::FromCivil(2010, 12, 20, 9, 0, 0);
    addAnswers.push_back(std::vector<ScheduleEntryRequest>{After(action::StandBy, 2, 0)});
    addAnswers.push_back(std::vector<ScheduleEntryRequest>{MomentRequest(action::ShutDown, monday),
                                                           MomentRequest(action::ShutDown, monday.AddSeconds(86400)),
                                                           After(99, 1, 0)});
    addAnswers.push_back(std::nullopt);

    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_EQ(dialogParent, view.get());
    EXPECT_EQ(dialogNames, 15u);
    ASSERT_EQ(view->RowCount(), 1);
    EXPECT_EQ(Cell(0, kAction), "Stand By Computer");
    EXPECT_EQ(Cell(0, kExecuteAt), "12/18/2010 12:01:02 AM");
    EXPECT_EQ(Cell(0, kTimeRemaining), "");
    EXPECT_EQ(Cell(0, kState), "Enabled");
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(FileBytes(), "10 1 12/18/2010 12:01:02 AM\r\r\n");

    // A range's days at their own moments; a code the list cannot hold makes no row.
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::StandBy, action::ShutDown, action::ShutDown}));
    EXPECT_EQ(Cell(1, kExecuteAt), "12/20/2010 9:00:00 AM");
    EXPECT_EQ(Cell(2, kExecuteAt), "12/21/2010 9:00:00 AM");
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(FileBytes(),
              "10 1 12/18/2010 12:01:02 AM\r\r\n1 1 12/20/2010 9:00:00 AM\r\r\n"
              "1 1 12/21/2010 9:00:00 AM\r\r\n");
    EXPECT_TRUE(Enabled(cmd::kDeleteAll));

    // Cancel changes nothing, and writes nothing.
    std::filesystem::remove(FilePath());
    ASSERT_TRUE(frame->RunCommand(cmd::kNewScheduledAction));
    EXPECT_EQ(addCalls, 3);
    EXPECT_EQ(view->RowCount(), 3);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(ViewWorld, EditStartsFromTheRowAndMovesItToTheEnd) {
    WriteFile(Line(action::ShutDown, TimeIn(90061)) + Line(action::Restart, TimeIn(3723)) + "10 0 " + TimeIn(30) +
              "\r\r\n");
    MakeView();
    ASSERT_EQ(Codes(), (std::vector<ActionCode>{action::ShutDown, action::Restart, action::StandBy}));
    ASSERT_EQ(Cell(2, kState), "Disabled");

    // Cancel: the list as it was, the same row selected.
    view->Model().Select(1);
    editAnswers.push_back(std::nullopt);
    ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
    ASSERT_EQ(editRequests.size(), 1u);
    EXPECT_EQ(dialogParent, view.get());
    EXPECT_EQ(dialogNames, 15u);
    // The dialog gets the row's record, and opens on it as the row stands now.
    const ScheduledAction& restart = editRequests[0];
    EXPECT_EQ(restart.code, action::Restart);
    EXPECT_TRUE(restart.enabled);
    ASSERT_TRUE(restart.executeAt);
    EXPECT_EQ(dateTime.FormatDateTime(*restart.executeAt), TimeIn(3723));
    const EditOpening after = OpenEdit(restart, clock.Now());
    EXPECT_EQ(after.kind, TimingKind::After);
    EXPECT_EQ((std::vector<int>{after.hours, after.minutes, after.carriedSeconds}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::ShutDown, action::Restart, action::StandBy}));
    EXPECT_EQ(Selected(), 1);

    // A day or more ahead starts the dialog on At; a disabled row on nothing.
    view->Model().Select(0);
    editAnswers.push_back(std::nullopt);
    ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
    EXPECT_EQ(OpenEdit(editRequests.back(), clock.Now()).kind, TimingKind::At);
    EXPECT_EQ(dateTime.FormatDateTime(OpenEdit(editRequests.back(), clock.Now()).atMoment), TimeIn(90061));
    view->Model().Select(2);
    editAnswers.push_back(std::nullopt);
    ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
    EXPECT_EQ(editRequests.back().code, action::StandBy);
    EXPECT_FALSE(editRequests.back().enabled);
    const EditOpening disabled = OpenEdit(editRequests.back(), clock.Now());
    EXPECT_EQ(disabled.kind, TimingKind::None);
    EXPECT_EQ(disabled.hours + disabled.minutes + disabled.carriedSeconds, 0);

    // OK: the first row goes to the end with its new time, selected and saved.
    view->Model().Select(0);
    editAnswers.push_back(After(action::MonitorOff, 0, 5));
    ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy, action::MonitorOff}));
    EXPECT_EQ(Cell(2, kExecuteAt), TimeIn(300));
    EXPECT_EQ(Selected(), 2);
    // The disabled row has no time and is not written.
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3723)) + Line(action::MonitorOff, TimeIn(300)));
}

// Through the program's own dialog, open a few seconds as a user leaves it: OK with
// nothing changed keeps the entry's time and its place (the case met: an After entry with
// 59 min 26 s left); a real change replaces it at the end of the list.
TEST_F(ViewWorld, EditClosedWithOkUnchangedKeepsTheEntrysTimeAndPlace) {
    realDialogs = true;
    const long long kLeft = 59 * 60 + 26;
    struct Case {
        const char* name;
        int row;
        std::function<void(QDialog&)> change;
        std::vector<ActionCode> codes;
        int endsAt;
        long long dueIn;  // from when the dialog opened
    };
    const auto none = [](QDialog&) {};
    const std::vector<ActionCode> asLoaded = {action::ShutDown, action::StandBy, action::Restart};
    const Case cases[] = {
        {"After, unchanged", 1, none, asLoaded, 1, kLeft},
        {"At, unchanged", 2, none, asLoaded, 2, 3 * 86400},
        {"After, another action",
         1,
         [](QDialog& d) { d.findChild<QListWidget*>(QStringLiteral("actionList"))->setCurrentRow(0); },
         {action::ShutDown, action::Restart, action::Hibernate},
         2,
         kLeft},
        {"After, another delay",
         1,
         [](QDialog& d) { d.findChild<QLineEdit*>(QStringLiteral("minutes"))->setText(QStringLiteral("58")); },
         {action::ShutDown, action::Restart, action::StandBy},
         2,
         4 + 58 * 60 + 26},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clock.Set(schedule_cases::kNow);
        const std::string file = Line(action::ShutDown, TimeIn(7200)) + Line(action::StandBy, TimeIn(kLeft)) +
                                 Line(action::Restart, TimeIn(3 * 86400));
        WriteFile(file);
        MakeView();
        view->Model().Select(k.row);
        const Moment opened = clock.Now();
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            clock.Advance(4);
            k.change(*dialog);
            dialog->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
        ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
        EXPECT_EQ(Codes(), k.codes);
        EXPECT_EQ(Selected(), k.endsAt);
        EXPECT_EQ(Cell(k.endsAt, kExecuteAt), dateTime.FormatDateTime(opened.AddSeconds(k.dueIn)));
        // Nothing changed, nothing written; a change is saved at once.
        EXPECT_EQ(FileBytes() == file, k.codes == asLoaded);
        view.reset();
    }
}

// The rows that move up into an edited or deleted row's place show their times
// remaining of now at once, not at the next tick.
TEST_F(ViewWorld, EditAndDeleteWriteTheTimesRemainingOfTheRowsThatMoveUp) {
    WriteFile(Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(3600)) +
              Line(action::StandBy, TimeIn(7200)));
    MakeView();
    ShowInFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(Cell(1, kTimeRemaining), "1 Hours ");

    clock.Advance(1);
    view->Model().Select(0);
    boxes.Reply(QMessageBox::Yes);
    ASSERT_TRUE(frame->RunCommand(cmd::kDeleteAction));
    EXPECT_EQ(Cell(0, kTimeRemaining), "59 Minutes 59 Seconds ");

    clock.Advance(1);
    view->Model().Select(0);
    editAnswers.push_back(After(action::Hibernate, 1, 0));
    ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::StandBy, action::Hibernate}));
    EXPECT_EQ(Cell(0, kTimeRemaining), "1 Hours 59 Minutes 58 Seconds ");
}

TEST_F(ViewWorld, EditAndDeleteNeedASelectedRow) {
    WriteFile(Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)));
    MakeView();
    // Loading selects the last row it adds.
    EXPECT_EQ(Selected(), 1);
    EXPECT_TRUE(Enabled(cmd::kEditAction));
    EXPECT_TRUE(Enabled(cmd::kDeleteAction));

    view->Model().Selection()->clearSelection();
    // The toolbar's buttons follow the selection at once.
    EXPECT_FALSE(frame->CommandAction(cmd::kEditAction)->isEnabled());
    EXPECT_FALSE(frame->CommandAction(cmd::kDeleteAction)->isEnabled());
    EXPECT_TRUE(Enabled(cmd::kDeleteAll));
    EXPECT_FALSE(frame->RunCommand(cmd::kEditAction));
    view->EditAction();
    EXPECT_TRUE(editRequests.empty());

    // Enter on the list with no row selected does nothing either.
    ShowInFrame();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    view->ReportView()->setFocus();
    QTest::keyClick(view->ReportView(), Qt::Key_Return);
    EXPECT_TRUE(editRequests.empty());

    // With a row: Enter edits it, once.
    view->Model().Select(0);
    editAnswers.push_back(std::nullopt);
    QTest::keyClick(view->ReportView(), Qt::Key_Return);
    ASSERT_EQ(editRequests.size(), 1u);
    EXPECT_EQ(editRequests[0].code, action::ShutDown);
}

TEST_F(ViewWorld, PointerSelectsByRestingAndEditsByDoubleClick) {
    WriteFile(Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)));
    MakeView();
    ShowInFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QTreeView* report = view->ReportView();
    view->Model().Selection()->clearSelection();

    const QPoint first = report->visualRect(view->Model().index(0, kState)).center();
    QTest::mouseMove(report->viewport(), first);
    EXPECT_EQ(Selected(), -1);
    QTRY_COMPARE_WITH_TIMEOUT(Selected(), 0, 3000);

    const QPoint second = report->visualRect(view->Model().index(1, kExecuteAt)).center();
    editAnswers.push_back(std::nullopt);
    // As a real double click arrives: a click, then the second press as a double click.
    QTest::mouseClick(report->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_TRUE(editRequests.empty());
    QTest::mouseDClick(report->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    QTest::mouseRelease(report->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    ASSERT_EQ(editRequests.size(), 1u);
    EXPECT_EQ(editRequests[0].code, action::Restart);
    EXPECT_EQ(Selected(), 1);

    // A pointer that comes to rest on another row while the Delete question is open
    // leaves the selection, and so the answer, alone.
    QTest::mouseMove(report->viewport(), second);
    QTest::mouseMove(report->viewport(), first);
    boxes.seen.clear();
    boxes.Reply(QMessageBox::Yes, CSchedulerView::kHoverSelectMs + 300);
    ASSERT_TRUE(frame->RunCommand(cmd::kDeleteAction));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(Codes(), std::vector<ActionCode>{action::ShutDown});
    EXPECT_EQ(Selected(), -1);

    // The info tip of a cell is its whole text.
    EXPECT_EQ(view->Model().data(view->Model().index(0, kExecuteAt), Qt::ToolTipRole).toString(),
              QString::fromStdString(TimeIn(60)));
}

TEST_F(ViewWorld, AFiredEntryLeavesTheListAndTheFile) {
    WriteFile(Line(action::StandBy, TimeIn(1)) + Line(action::Restart, TimeIn(3600)));
    settings.SetInt(Setting::RunWav, 1);
    settings.SetString(Setting::WavFile, "/sounds/bell.wav");
    MakeView();
    int dailyChecks = 0;
    view->SetDailyCheck([&dailyChecks] { ++dailyChecks; });

    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_TRUE(fired.empty());
    clock.Advance(1);
    // The file as it is on disk at the moment the action runs: the entry is still in it.
    std::string duringAction;
    onRun = [&](ActionCode) { duringAction = FileBytes(); };
    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(fired, std::vector<ActionCode>{action::StandBy});
    EXPECT_EQ(sound.played, std::vector<std::string>{"/sounds/bell.wav"});
    EXPECT_EQ(dailyChecks, 2);
    EXPECT_EQ(duringAction, Line(action::StandBy, TimeIn(0)) + Line(action::Restart, TimeIn(3599)));
    EXPECT_EQ(Codes(), std::vector<ActionCode>{action::Restart});
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3599)));
}

TEST_F(ViewWorld, AFailingActionIsUsedUpAndTheClockGoesOn) {
    WriteFile(Line(action::StandBy, TimeIn(0)) + Line(action::Restart, TimeIn(3600)));
    MakeView();
    // With its views made, a refresh writes the rows' times remaining.
    view->ReportView();
    onRun = [](ActionCode) { throw std::runtime_error("refused"); };
    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(Codes(), std::vector<ActionCode>{action::Restart});
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(Cell(0, kTimeRemaining), "1 Hours ");
}

TEST_F(ViewWorld, DestroyedWhileAFiredActionWaits) {
    WriteFile(Line(action::StandBy, TimeIn(0)) + Line(action::ShutDown, TimeIn(0)) +
              Line(action::Restart, TimeIn(3600)));
    MakeView();
    int dailyChecks = 0;
    view->SetDailyCheck([&dailyChecks] { ++dailyChecks; });
    // The program ends inside the action's dialog, as Exit does from the tray.
    onRun = [this](ActionCode) {
        view->Model().Select(2);
        view.reset();
    };
    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(view, nullptr);
    // Only the first due entry fired; the schedule was saved as it stood.
    EXPECT_EQ(fired, std::vector<ActionCode>{action::StandBy});
    EXPECT_EQ(FileBytes(), Line(action::StandBy, TimeIn(0)) + Line(action::ShutDown, TimeIn(0)) +
                               Line(action::Restart, TimeIn(3600)));

    // The frame outlives the view: its commands do nothing and show disabled.
    for (int id : kViewCommands) {
        EXPECT_FALSE(frame->RunCommand(id)) << id;
        EXPECT_FALSE(frame->CommandAction(id)->isEnabled()) << id;
    }
    frameClock.Advance(1);
    frame->OnClockTick();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_EQ(addCalls, 0);
}

TEST_F(ViewWorld, TheFrameTakingTheViewDownSavesTheSchedule) {
    MakeView();
    ShowInFrame();
    // A row made behind the commands' back reaches the file only when the view goes.
    view->List().AddScheduledAction(action::MonitorOn, 0, 3, 0, 0, true);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    // The lead's wiring: the view is the frame's central widget and goes with it.
    (void)view.release();
    frame.reset();
    EXPECT_EQ(FileBytes(), Line(action::MonitorOn, TimeIn(3 * 3600)));
}

TEST_F(ViewWorld, DestroyedWhileItsQuestionOrItsDialogIsOpen) {
    const std::string schedule = Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120));
    // The question box belongs to the view and goes with it; the command then ends quietly.
    for (int id : {cmd::kDeleteAction, cmd::kDeleteAll}) {
        SCOPED_TRACE(id);
        WriteFile(schedule);
        MakeView();
        // The question is shown for real and nobody answers it.
        boxes.Reply(QMessageBox::Yes, IMessageBoxScript::kNever);
        bool destroyed = false;
        QTimer killer;
        QObject::connect(&killer, &QTimer::timeout, [&] {
            if (view && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                view.reset();
                destroyed = true;
            }
        });
        killer.start(5);
        ASSERT_TRUE(frame->RunCommand(id));
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(FileBytes(), schedule);
    }

    // The dialog's answer arrives after the view is gone: nothing is added.
    WriteFile(schedule);
    MakeView();
    onEditDialog = [this] { view.reset(); };
    editAnswers.push_back(After(action::Hibernate, 1, 0));
    ASSERT_TRUE(frame->RunCommand(cmd::kEditAction));
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(FileBytes(), schedule);
}

TEST_F(ViewWorld, OnlyRowsInViewGetTheirTimeRemainingAndRowsScrolledIntoViewGetItAtOnce) {
    std::string lines;
    for (int i = 0; i < 300; ++i)
        lines += Line(action::Hibernate, TimeIn(3600 + i));
    WriteFile(lines);
    MakeView();
    ShowInFrame();
    QCoreApplication::processEvents();

    ASSERT_TRUE(frame->RunCommand(cmd::kRefresh));
    EXPECT_EQ(Cell(0, kTimeRemaining), "1 Hours ");
    EXPECT_EQ(Cell(299, kTimeRemaining), "");

    view->ReportView()->scrollToBottom();
    EXPECT_EQ(Cell(299, kTimeRemaining), "1 Hours 4 Minutes 59 Seconds ");
}

TEST_F(ViewWorld, HiddenTheClockSleepsUntilSomethingIsDueAndASetClockWakesItAtOnce) {
    // 22:01:02: an entry at 22:01:32, another at 22:11:02.
    WriteFile(Line(action::StandBy, TimeIn(30)) + Line(action::Restart, TimeIn(600)));
    MakeView();
    frame->SetWakePlanner(
        [this](std::int64_t now, bool watched) { return PlanNextTick(now, watched, view->NextDue(), nullptr); });
    const auto* timer = frame->findChild<QTimer*>(QStringLiteral("clock"));
    ASSERT_NE(timer, nullptr);
    const auto setBoth = [this](long long seconds) {
        clock.Set(clock.Now().AddSeconds(seconds));
        frameClock.Set(frameClock.Now().AddSeconds(seconds));
    };

    frame->OnClockTick();  // its second has ticked: only planned again
    EXPECT_EQ(timer->interval(), 30 * 1000 + CSecondTicker::kOffsetMs);

    struct Step {
        const char* name;
        long long set;  // seconds the wall clock is set by
        std::vector<ActionCode> fired;
        int nextTickMs;
    };
    const Step steps[] = {
        {"set forward over the first entry: it fires at once", 45, {action::StandBy}, 13 * 1000},
        {"a second wake in the same second fires nothing", 0, {action::StandBy}, 13 * 1000},
        {"set back ten minutes: nothing fires, the next minute is planned", -600, {action::StandBy}, 13 * 1000},
        {"set forward onto the second entry: it fires at once", 1155, {action::StandBy, action::Restart}, 58 * 1000},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        setBoth(step.set);
        frame->OnWallClockChanged();
        EXPECT_EQ(fired, step.fired);
        EXPECT_EQ(timer->interval(), step.nextTickMs + CSecondTicker::kOffsetMs);
    }

    // Shown, the clock ticks every second again for the times remaining.
    ShowInFrame();
    EXPECT_EQ(timer->interval(), 1000 + CSecondTicker::kOffsetMs);
}
