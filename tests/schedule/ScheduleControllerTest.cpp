#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fakes/FakeFileSystem.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "schedule/IScheduleWindow.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleController.h"
#include "schedule/ScheduleViewTexts.h"
#include "schedule/ScheduledAction.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_cases::After;
using schedule_row::kExecuteAt;
using schedule_row::kTimeRemaining;

namespace {

// The window as the controller sees it: the dialogs and questions answered from a
// script, and what it was asked to show recorded.
struct FakeWindow : IScheduleWindow {
    std::optional<std::vector<ScheduleEntryRequest>> RunAddDialog(const CStringTable& names) override {
        namesShown = names.Size();
        return Next(addAnswers);
    }
    std::optional<ScheduleEntryRequest> RunEditDialog(const CStringTable&, const ScheduledAction& entry) override {
        edited.push_back(entry);
        if (duringModal)
            duringModal();
        return Next(editAnswers);
    }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (duringModal)
            duringModal();
        return yes;
    }
    void PostWarning(const std::string& text) override { warnings.push_back(text); }
    void TellBeforeExit(const std::string& text) override { exitBoxes.push_back(text); }
    void ShowUnsavedNotice(const std::string& text) override { notice = text; }
    void ShowRow(int row) override { shownRows.push_back(row); }
    void ShowDisplayStyle(int style) override { styles.push_back(style); }
    void ShowTimeRemaining(bool shown) override { timeRemaining.push_back(shown); }
    bool Ending() const override { return ending; }

    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers) {
        if (answers.empty())
            return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<std::optional<std::vector<ScheduleEntryRequest>>> addAnswers;
    std::deque<std::optional<ScheduleEntryRequest>> editAnswers;
    bool yes = true;
    // What happens while a dialog or a question is open.
    std::function<void()> duringModal;
    bool ending = false;

    std::size_t namesShown = 0;
    std::vector<ScheduledAction> edited;
    std::vector<std::string> questions;
    std::vector<std::string> warnings;
    std::vector<std::string> exitBoxes;
    std::string notice;
    std::vector<int> shownRows;
    std::vector<int> styles;
    std::vector<bool> timeRemaining;
};

struct ControllerTest : ::testing::Test {
    ControllerTest() {
        settings.SetStore(&store);
        paths.dataFolder = folder.Path();
        settings.SetPaths(&paths);
    }

    // Made as a view makes it: the rows, then the load.
    void Make() {
        controller = std::make_unique<CScheduleController>(
            rows, window, CScheduleController::Services{clock, dateTime, settings, sound, files},
            [this](ActionCode code) { fired.push_back(code); });
        controller->Load();
    }

    static std::string Line(ActionCode code, const std::string& time) { return schedule_cases::FileLine(code, time); }
    std::string TimeIn(long long seconds) const { return dateTime.FormatDateTime(clock.Now().AddSeconds(seconds)); }
    std::string FilePath() const { return settings.GetScheduleFilePath(); }
    void WriteFile(const std::string& bytes) const { TempFolder::Write(FilePath(), bytes); }
    std::string FileBytes() const { return TempFolder::Read(FilePath()); }
    std::string LogBytes() const { return TempFolder::Read(settings.GetLogFilePath()); }
    std::vector<ActionCode> Codes() const {
        std::vector<ActionCode> codes;
        for (const auto& row : rows.Rows())
            codes.push_back(row.code);
        return codes;
    }
    // The three rows most cases start from, the middle one selected.
    std::string ThreeRows() {
        const std::string file = Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(3723)) +
                                 Line(action::StandBy, TimeIn(90061));
        WriteFile(file);
        Make();
        rows.Select(1);
        return file;
    }

    TempFolder folder;
    FakePaths paths;
    FakeClock clock{schedule_cases::kNow};
    FakeDateTimeText dateTime;
    MemorySettingsStore store;
    CAppSettings settings;
    FakeSound sound;
    const IFileSystem* files = nullptr;
    CPlainScheduleRows rows;
    FakeWindow window;
    std::vector<ActionCode> fired;
    std::unique_ptr<CScheduleController> controller;
};

const std::string kFullDisk = std::make_error_code(std::errc::no_space_on_device).message();

}  // namespace

TEST_F(ControllerTest, NewAppendsTheDialogsEntriesShowsTheLastAndSaves) {
    Make();
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
    window.addAnswers = {std::vector{After(action::Restart, 1, 0), After(99, 1, 0), After(action::StandBy, 0, 5)},
                         std::nullopt};
    controller->NewAction();
    EXPECT_EQ(window.namesShown, 15u);
    // A code the list cannot hold makes no row.
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy}));
    EXPECT_EQ(rows.Selected(), 1);
    EXPECT_EQ(window.shownRows, std::vector<int>{1});
    EXPECT_EQ(rows.Text(1, kTimeRemaining), "5 Minutes ");
    const std::string saved = Line(action::Restart, TimeIn(3600)) + Line(action::StandBy, TimeIn(300));
    EXPECT_EQ(FileBytes(), saved);

    // Cancel changes nothing and writes nothing.
    std::filesystem::remove(FilePath());
    controller->NewAction();
    EXPECT_EQ(rows.Count(), 2);
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

// What the edit dialog's answer does to the selected row (ShutDown, Restart, StandBy;
// Restart edited) and to the file.
TEST_F(ControllerTest, EditReplacesTheRowUnlessCancelledOrUnchanged) {
    struct Case {
        const char* name;
        std::function<std::optional<ScheduleEntryRequest>(const ControllerTest&)> answer;
        std::vector<ActionCode> codes;
        int selected;
        bool written;
        bool shown = true;
    };
    const std::vector<ActionCode> asLoaded = {action::ShutDown, action::Restart, action::StandBy};
    const Case cases[] = {
        {"Cancel", [](const ControllerTest&) { return std::nullopt; }, asLoaded, 1, false},
        {"OK unchanged: the row's own moment",
         [](const ControllerTest& t) { return MomentRequest(action::Restart, t.clock.Now().AddSeconds(3723)); },
         asLoaded, 1, false},
        {"another action at the same moment",
         [](const ControllerTest& t) { return MomentRequest(action::Hibernate, t.clock.Now().AddSeconds(3723)); },
         {action::ShutDown, action::StandBy, action::Hibernate},
         2,
         true},
        {"an After delay, even the row's remaining one",
         [](const ControllerTest&) {
             return SpanRequest(action::Restart, SpanParts{0, 1, 2, 3});
         },
         {action::ShutDown, action::StandBy, action::Restart},
         2,
         true},
        {"a code the list refuses: the old row stays", [](const ControllerTest&) { return After(99, 1, 0); }, asLoaded,
         1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window = FakeWindow();
        const std::string file = ThreeRows();
        window.editAnswers.push_back(c.answer(*this));
        controller->EditAction();
        // The dialog opens on the row's record.
        ASSERT_EQ(window.edited.size(), 1u);
        EXPECT_EQ(window.edited[0].code, action::Restart);
        EXPECT_TRUE(window.edited[0].enabled);
        ASSERT_TRUE(window.edited[0].executeAt);
        EXPECT_EQ(dateTime.FormatDateTime(*window.edited[0].executeAt), TimeIn(3723));

        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(rows.Selected(), c.selected);
        // The row the edit leaves selected is brought into view; a refused one leaves all as it was.
        EXPECT_EQ(window.shownRows.empty() ? -1 : window.shownRows.back(), c.shown ? c.selected : -1);
        EXPECT_EQ(FileBytes() != file, c.written);
        // A replaced row: the rows that moved up show their times remaining at once.
        if (c.written) {
            EXPECT_EQ(rows.Text(1, kTimeRemaining), "1 Days 1 Hours 1 Minutes 1 Seconds ");
        }
        controller.reset();
        rows = CPlainScheduleRows();
    }
}

TEST_F(ControllerTest, EditAndDeleteFollowTheirRowWhileAnotherFires) {
    WriteFile(Line(action::ShutDown, TimeIn(5)) + Line(action::Restart, TimeIn(3600)) +
              Line(action::StandBy, TimeIn(7200)));
    Make();
    rows.Select(1);
    // While the dialog is open the clock fires the first entry, which moves the edited row up.
    window.duringModal = [this] {
        clock.Advance(5);
        controller->RefreshSchedule();
    };
    window.editAnswers.push_back(After(action::Hibernate, 1, 0));
    controller->EditAction();
    EXPECT_EQ(fired, std::vector<ActionCode>{action::ShutDown});
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::StandBy, action::Hibernate}));
    EXPECT_EQ(rows.Selected(), 1);
    EXPECT_EQ(FileBytes(), Line(action::StandBy, TimeIn(7200 - 5)) + Line(action::Hibernate, TimeIn(3600)));

    // The edited row fires while the dialog is open: the user's new entry is still made.
    rows.Select(0);
    window.duringModal = [this] {
        clock.Advance(7200);
        controller->RefreshSchedule();
    };
    window.editAnswers.push_back(After(action::Restart, 2, 0));
    controller->EditAction();
    EXPECT_EQ(fired, (std::vector<ActionCode>{action::ShutDown, action::StandBy, action::Hibernate}));
    EXPECT_EQ(Codes(), std::vector<ActionCode>{action::Restart});

    // Delete takes the row selected when it asked, wherever it has moved; one that fired
    // meanwhile leaves nothing to delete.
    window.addAnswers = {std::vector{After(action::MonitorOff, 0, 1), After(action::MonitorOn, 3, 0)}};
    controller->NewAction();
    rows.Select(2);
    window.duringModal = [this] {
        clock.Advance(60);
        controller->RefreshSchedule();
    };
    controller->DeleteAction();
    EXPECT_EQ(Codes(), std::vector<ActionCode>{action::Restart});
    rows.Select(0);
    window.duringModal = [this] {
        clock.Advance(7200);
        controller->RefreshSchedule();
    };
    controller->DeleteAction();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_EQ(FileBytes(), "");
}

TEST_F(ControllerTest, DeleteAsksAndTheFileFollowsAtOnce) {
    for (const schedule_cases::DeleteCase& c : schedule_cases::DeleteCases()) {
        SCOPED_TRACE(c.question + std::string(c.yes ? " Yes" : " No"));
        window = FakeWindow();
        const std::string before = Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)) +
                                   Line(action::StandBy, TimeIn(180));
        WriteFile(before);
        Make();
        rows.Select(1);
        window.yes = c.yes;
        if (c.command == cmd::kDeleteAll)
            controller->DeleteAllActions();
        else
            controller->DeleteAction();
        EXPECT_EQ(window.questions, std::vector<std::string>{c.question});
        EXPECT_EQ(Codes(), c.left);
        std::string expected;
        for (ActionCode code : c.left)
            expected += Line(code, TimeIn(code == action::ShutDown ? 60 : code == action::Restart ? 120 : 180));
        EXPECT_EQ(FileBytes(), c.yes ? expected : before);
        // The rows after a deleted one show their times remaining at once.
        if (c.yes && c.command == cmd::kDeleteAction) {
            EXPECT_EQ(rows.Text(1, kTimeRemaining), "3 Minutes ");
        }
        controller.reset();
        rows = CPlainScheduleRows();
    }
    // The questions are the window's own boxes: nothing reaches the action log.
    EXPECT_EQ(LogBytes().find("Message Displayed"), std::string::npos);

    // Without a selection the question is still asked, and nothing is deleted.
    window = FakeWindow();
    WriteFile(Line(action::ShutDown, TimeIn(60)));
    Make();
    rows.Select(-1);
    controller->DeleteAction();
    EXPECT_EQ(window.questions.size(), 1u);
    EXPECT_EQ(rows.Count(), 1);
    // Edit without one does nothing at all.
    controller->EditAction();
    EXPECT_TRUE(window.edited.empty());
}

// The window, and its controller with it, going while a dialog or a question is open: the
// command then ends quietly and the file stays as it was.
TEST_F(ControllerTest, TheWindowGoingWhileItsDialogOrQuestionIsOpen) {
    const std::function<void(CScheduleController&)> commands[] = {
        [](CScheduleController& c) { c.EditAction(); },
        [](CScheduleController& c) { c.DeleteAction(); },
        [](CScheduleController& c) { c.DeleteAllActions(); },
    };
    for (const auto& run : commands) {
        window = FakeWindow();
        const std::string file = ThreeRows();
        window.editAnswers.push_back(After(action::Hibernate, 1, 0));
        window.duringModal = [this] { controller.reset(); };
        run(*controller);
        EXPECT_EQ(controller, nullptr);
        EXPECT_EQ(Codes().size(), 3u);
        EXPECT_EQ(FileBytes(), file);
        rows = CPlainScheduleRows();
    }
}

// A full disk: the first failure of a run is a warning, and until a save succeeds the
// window's line says the rows are not saved. The user's Exit is told what is lost; the
// end's save logs and prints it, and shows nothing.
TEST_F(ControllerTest, AFailedSaveIsToldOnceAndTheLineStaysUntilASaveSucceeds) {
    FakeFileSystem disk;
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    files = &disk;
    Make();
    window.addAnswers = {std::vector{After(action::Restart, 1, 0)}, std::vector{After(action::StandBy, 2, 0)},
                         std::vector{After(action::Hibernate, 3, 0)}};
    controller->NewAction();
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_EQ(window.warnings[0].rfind("The scheduled actions could not be saved to\n" + FilePath() + "\n", 0), 0u);
    EXPECT_EQ(window.notice, "Not saved: Actions.txt could not be written (" + kFullDisk +
                                 "). Every change, and the end of Quillmere, tries again.");
    EXPECT_EQ(controller->UnsavedNotice(), window.notice);
    controller->NewAction();
    EXPECT_EQ(window.warnings.size(), 1u);

    // Room again: the next change saves everything, and the line goes.
    disk.writeError.clear();
    rows.Select(1);
    controller->DeleteAction();
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
    EXPECT_EQ(window.notice, "");

    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    controller->NewAction();
    EXPECT_EQ(window.warnings.size(), 2u);
    EXPECT_FALSE(controller->SaveBeforeExit());
    EXPECT_EQ(window.exitBoxes,
              std::vector<std::string>{"The scheduled actions could not be saved to\n" + FilePath() + "\n" + kFullDisk +
                                       ".\nQuillmere ends now, and the changes that could not be saved are lost."});
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(controller->SaveAtEnd());
    controller.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Quillmere: the scheduled actions could not be saved to " +
                                                            FilePath() + " (" + kFullDisk +
                                                            "); the changes that could not be saved are lost.\n");
    EXPECT_EQ(window.warnings.size(), 2u);
    EXPECT_EQ(window.exitBoxes.size(), 1u);
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
}

TEST_F(ControllerTest, AWindowThatIsEndingSavesForTheEndAndShowsNothing) {
    FakeFileSystem disk;
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    files = &disk;
    Make();
    controller->List().AddScheduledAction(action::MonitorOn, 0, 3, 0, 0, true);
    window.ending = true;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(controller->SaveSchedule());
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(window.warnings.empty());
    EXPECT_EQ(window.notice, "");
    // Its end has been told: going, the controller tells nothing more.
    ::testing::internal::CaptureStderr();
    controller.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ControllerTest, AFileThatCannotBeReadIsToldAndLeftAlone) {
    std::filesystem::create_directories(FilePath());
    Make();
    ASSERT_EQ(window.warnings.size(), 1u);
    EXPECT_EQ(window.warnings[0].rfind("The scheduled actions could not be read from\n" + FilePath() + "\n", 0), 0u)
        << window.warnings[0];
    EXPECT_NE(LogBytes().find("Actions.txt could not be read ("), std::string::npos);
    // A new entry is kept in the rows; the file stays as it is, and the load's notice was
    // the run's first.
    window.addAnswers.push_back(std::vector{After(action::Restart, 1, 0)});
    controller->NewAction();
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
    EXPECT_EQ(window.warnings.size(), 1u);
    EXPECT_NE(window.notice, "");
    // The end cannot save the new entry either, and says so.
    ::testing::internal::CaptureStderr();
    controller.reset();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be saved to " + FilePath()), std::string::npos);
}

// Before the load and after Close the rows do not stand for the schedule: nothing is
// written, and the commands do nothing.
TEST_F(ControllerTest, CloseSavesForTheEndAndLeavesTheRowsAlone) {
    const std::string file = Line(action::ShutDown, TimeIn(60));
    WriteFile(file);
    controller = std::make_unique<CScheduleController>(
        rows, window, CScheduleController::Services{clock, dateTime, settings, sound, files}, [](ActionCode) {});
    EXPECT_TRUE(controller->SaveSchedule());
    EXPECT_EQ(FileBytes(), file);
    controller->Load();
    ASSERT_EQ(rows.Count(), 1);

    controller->List().AddScheduledAction(action::MonitorOn, 0, 3, 0, 0, true);
    controller->Close();
    const std::string atEnd = file + Line(action::MonitorOn, TimeIn(3 * 3600));
    EXPECT_EQ(FileBytes(), atEnd);
    rows.Remove(0);
    EXPECT_TRUE(controller->SaveSchedule());
    window.addAnswers.push_back(std::vector{After(action::Restart, 1, 0)});
    controller->NewAction();
    controller->DeleteAllActions();
    EXPECT_TRUE(window.questions.empty());
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(controller->NextDue(), std::nullopt);
    controller.reset();
    EXPECT_EQ(FileBytes(), atEnd);
}

TEST_F(ControllerTest, StylesAndTheTimeRemainingColumnAreStoredAndShown) {
    settings.SetDisplay(7);
    Make();
    // A stored value of no style shows the report, and stays stored as it was.
    EXPECT_EQ(controller->DisplayStyle(), schedule_view::kReportStyle);
    EXPECT_EQ(settings.GetDisplay(), 7);
    for (const schedule_cases::StyleCase& c : schedule_cases::kStyleSteps) {
        controller->ChooseDisplayStyle(c.style);
        EXPECT_EQ(controller->DisplayStyle(), c.style);
        EXPECT_EQ(settings.GetDisplay(), c.style);
        EXPECT_EQ(window.styles.back(), c.style);
    }

    controller.reset();
    WriteFile(Line(action::Hibernate, TimeIn(90061)));
    Make();
    EXPECT_EQ(controller->DisplayStyle(),
              schedule_cases::kStyleSteps[std::size(schedule_cases::kStyleSteps) - 1].style);
    EXPECT_TRUE(controller->TimeRemainingShown());
    controller->ToggleTimeRemaining();
    EXPECT_FALSE(controller->TimeRemainingShown());
    EXPECT_EQ(settings.GetDisplayTimeRemaining(), 0);
    // Hidden, its cell is still written; shown again, it shows the time of now.
    controller->RefreshSchedule();
    EXPECT_EQ(rows.Text(0, kTimeRemaining), "1 Days 1 Hours 1 Minutes 1 Seconds ");
    clock.Advance(61);
    controller->ToggleTimeRemaining();
    EXPECT_EQ(window.timeRemaining, (std::vector<bool>{false, true}));
    EXPECT_EQ(rows.Text(0, kTimeRemaining), "1 Days 1 Hours ");
}
