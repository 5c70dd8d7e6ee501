/*
 * Tests the Windows schedule view from the outside: commands go in through the router, and results
 * are read from the list control, the schedule file, the stored settings and the recorded boxes.
 * The view loads the file while it is made, so a test writes the file first and makes the view
 * after. Time moves when a test advances the fake clock; the view catches up on RefreshSchedule or
 * when a command, a scroll or a new size calls for it. Tests of the program's own dialogs answer
 * them from a thread timer, because the command returns only after the dialog closes.
 */
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/CommandIds.h"
#include "commands/CommandRouter.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/Fakes.h"
#include "fakes/TempFolder.h"
#include "schedule/ScheduleNames.h"
#include "schedule/ScheduledAction.h"
#include "schedule/TimeRemaining.h"
#include "schedule/win32/ScheduleResources.h"
#include "schedule/win32/SchedulerView.h"
#include "settings/AppSettings.h"
#include "settings/SettingsKeys.h"
#include "shared/ScheduleCases.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using schedule_cases::After;
using schedule_cases::kNow;

namespace {

// The view in a plain top-level window standing in for the frame, with the system faked
// and the add/edit dialog and the message boxes answered from a script.
struct ViewTest : ::testing::Test {
    // Settings go to memory and the files into a temporary folder, so a test changes nothing of
    // the user's. The frame is a plain STATIC window that is not shown; a test that needs painting
    // shows it itself.
    ViewTest() {
        settings.SetStore(&store);
        paths.dataFolder = folder.Path();
        paths.separator = '\\';
        settings.SetPaths(&paths);
        frame = CreateWindowExA(0, "STATIC", "Quillmere", WS_OVERLAPPEDWINDOW, 0, 0, 900, 500, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    }
    // The view goes first, because destroying the frame destroys its child windows too. The frame
    // is null when a test has already destroyed it.
    ~ViewTest() override {
        view.reset();
        if (frame)
            DestroyWindow(frame);
    }

    // Makes a view as at a program start; a test may call it again after view.reset(). The
    // script's dialogs are set before Create, and the commands are registered last, on a new
    // router so that none of an earlier view's commands remain. An ASSERT that fails here leaves
    // MakeView but not the calling test.
    void MakeView() {
        view = std::make_unique<win32::CSchedulerView>(
            win32::CSchedulerView::Services{clock, dateTime, settings, sound, files},
            [this](ActionCode code) { fired.push_back(code); });
        win32::CSchedulerView::Dialogs dialogs;
        dialogs.add = [this](HWND owner, const CStringTable& names) {
            dialogOwner = owner;
            dialogNames = names.Size();
            std::optional<std::vector<ScheduleEntryRequest>> answer;
            // An empty queue gives no answer, which the view takes as Cancel, the same as a queued
            // nullopt.
            if (!addAnswers.empty()) {
                answer = addAnswers.front();
                addAnswers.pop_front();
            }
            return answer;
        };
        dialogs.edit = [this](HWND owner, const CStringTable&, const ScheduledAction& entry) {
            dialogOwner = owner;
            edited.push_back(entry);
            std::optional<ScheduleEntryRequest> answer;
            if (!editAnswers.empty()) {
                answer = editAnswers.front();
                editAnswers.pop_front();
            }
            return answer;
        };
        view->SetDialogs(dialogs);
        router = CCommandRouter();
        ASSERT_TRUE(view->Create(frame));
        MoveWindow(view->Handle(), 0, 0, 880, 460, TRUE);
        view->RegisterCommands(router);
    }

    HWND List() const { return view->ListHandle(); }
    int Rows() const { return static_cast<int>(SendMessageA(List(), LVM_GETITEMCOUNT, 0, 0)); }
    std::string Cell(int row, int column) const { return ListViewCell(List(), row, column); }
    // The rows' codes, each shown in the list by its name.
    std::vector<ActionCode> Codes() const {
        std::vector<ActionCode> codes;
        const CStringTable names = MakeScheduleNameTable();
        for (int row = 0; row < Rows(); ++row) {
            const ActionCode code = view->Rows().Code(row);
            EXPECT_EQ(Cell(row, schedule_row::kAction), ScheduleName(names, code).value_or("?")) << row;
            codes.push_back(code);
        }
        return codes;
    }
    // Gives -1 when no row is selected: the search starts before row 0 and finds the first
    // selected one.
    int Selected() const {
        return static_cast<int>(SendMessageA(List(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    void SelectRow(int row) {
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED;
        item.state = LVIS_SELECTED;
        SendMessageA(List(), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    DWORD Mode() const { return static_cast<DWORD>(GetWindowLongPtrA(List(), GWL_STYLE)) & LVS_TYPEMASK; }
    int Width(int column) const {
        return static_cast<int>(SendMessageA(List(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
    }
    bool Enabled(int id) const { return router.State(id).enabled; }
    bool Checked(int id) const { return router.State(id).checked; }
    std::optional<int> StoredInt(const char* entry) const {
        auto it = store.ints.find({keys::kSettings, entry});
        return it == store.ints.end() ? std::nullopt : std::optional<int>(it->second);
    }

    static std::string Line(ActionCode code, const std::string& time) { return schedule_cases::FileLine(code, time); }
    // Counts from the fake clock's present time. The same moment therefore needs a smaller number
    // after the clock moves: TimeIn(600) at the start equals TimeIn(598) two seconds later.
    std::string TimeIn(long long seconds) const { return dateTime.FormatDateTime(clock.Now().AddSeconds(seconds)); }
    std::string FilePath() const { return settings.GetScheduleFilePath(); }
    void WriteFile(const std::string& bytes) const { TempFolder::Write(FilePath(), bytes); }
    std::string FileBytes() const { return TempFolder::Read(FilePath()); }

    TempFolder folder;
    FakePaths paths;
    // The view's file operations; none gives the standard ones.
    const IFileSystem* files = nullptr;
    FakeClock clock{kNow};
    FakeDateTimeText dateTime;
    MemorySettingsStore store;
    CAppSettings settings;
    FakeSound sound;
    ScriptedBoxes boxes;
    HWND frame = nullptr;
    CCommandRouter router;
    std::unique_ptr<win32::CSchedulerView> view;

    std::vector<ActionCode> fired;
    std::deque<std::optional<std::vector<ScheduleEntryRequest>>> addAnswers;
    std::deque<std::optional<ScheduleEntryRequest>> editAnswers;
    std::vector<ScheduledAction> edited;
    HWND dialogOwner = nullptr;
    std::size_t dialogNames = 0;
};

}  // namespace

TEST_F(ViewTest, FirstStartShowsAnEmptyReportWithFourColumns) {
    MakeView();
    EXPECT_EQ(view->DisplayStyle(), schedule_view::kReportStyle);
    EXPECT_EQ(Mode(), static_cast<DWORD>(LVS_REPORT));
    char className[64] = {};
    GetClassNameA(List(), className, sizeof className);
    EXPECT_STREQ(className, "SysListView32");

    const char* headings[] = {"Action", "Action Execution On", "Time Remaining", "State"};
    const int widths[] = {200, 200, 300, 100};
    for (int column = 0; column < 4; ++column) {
        char text[64] = {};
        LVCOLUMNA heading{};
        heading.mask = LVCF_TEXT | LVCF_FMT;
        heading.pszText = text;
        heading.cchTextMax = sizeof text;
        ASSERT_TRUE(
            SendMessageA(List(), LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&heading)));
        EXPECT_STREQ(text, headings[column]);
        EXPECT_EQ(heading.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
        EXPECT_EQ(Width(column), widths[column]) << column;
    }
    const auto extended = SendMessageA(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    EXPECT_EQ(extended & 0x428, 0x428);
    const auto style = GetWindowLongPtrA(List(), GWL_STYLE);
    EXPECT_TRUE(style & LVS_SINGLESEL);
    EXPECT_TRUE(style & LVS_SHOWSELALWAYS);
    EXPECT_NE(SendMessageA(List(), LVM_GETIMAGELIST, LVSIL_NORMAL, 0), 0);
    EXPECT_NE(SendMessageA(List(), LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);

    EXPECT_EQ(Rows(), 0);
    EXPECT_FALSE(Enabled(cmd::kEditAction));
    EXPECT_FALSE(Enabled(cmd::kDeleteAction));
    EXPECT_FALSE(Enabled(cmd::kDeleteAll));
    EXPECT_TRUE(Enabled(cmd::kNewScheduledAction));
    EXPECT_TRUE(Enabled(cmd::kRefresh));
    EXPECT_TRUE(Checked(cmd::kReportStyle));
    EXPECT_TRUE(router.State(cmd::kReportStyle).radio);
    EXPECT_FALSE(Checked(cmd::kIcons));
    EXPECT_TRUE(Checked(cmd::kTimeRemaining));
    // Nothing was written for an empty start.
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(ViewTest, TheThreeStylesByTheirCommands) {
    WriteFile(Line(action::Restart, TimeIn(600)) + Line(action::StandBy, TimeIn(900)));
    MakeView();
    ASSERT_EQ(Rows(), 2);
    for (const schedule_cases::StyleCase& c : schedule_cases::kStyleSteps) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(router.Run(c.command));
        EXPECT_EQ(view->DisplayStyle(), c.style);
        EXPECT_EQ(StoredInt(keys::kDisplay), c.style);
        const DWORD mode = c.style == schedule_view::kLargeIconStyle   ? LVS_ICON
                           : c.style == schedule_view::kSmallIconStyle ? LVS_SMALLICON
                                                                       : LVS_REPORT;
        EXPECT_EQ(Mode(), mode);
        for (int id : {cmd::kReportStyle, cmd::kSmallIcons, cmd::kIcons}) {
            // One of the three commands carries the mark at a time: the one just run.
            EXPECT_EQ(Checked(id), id == c.command) << id;
            EXPECT_TRUE(router.State(id).radio);
        }
        // The rows and their texts are the same in every style.
        EXPECT_EQ(Cell(1, schedule_row::kAction), "Stand By Computer");
    }

    // The next start opens in the stored style.
    view.reset();
    MakeView();
    EXPECT_EQ(Mode(), static_cast<DWORD>(LVS_ICON));
    EXPECT_TRUE(Checked(cmd::kIcons));

    // A stored value of no style opens the report with its mark, and stays stored.
    view.reset();
    settings.SetDisplay(7);
    MakeView();
    EXPECT_EQ(Mode(), static_cast<DWORD>(LVS_REPORT));
    EXPECT_TRUE(Checked(cmd::kReportStyle));
    EXPECT_EQ(StoredInt(keys::kDisplay), 7);
}

TEST_F(ViewTest, AChangeOfStyleRepaintsTheWholeList) {
    WriteFile(Line(action::Restart, TimeIn(600)) + Line(action::StandBy, TimeIn(900)));
    MakeView();
    // A hidden window gathers no update region, so the frame has to be shown before painting can
    // be checked.
    ShowWindow(frame, SW_SHOW);
    for (const schedule_cases::StyleCase& c : schedule_cases::kStyleSteps) {
        SCOPED_TRACE(c.command);
        // Everything painted: nothing left to draw.
        UpdateWindow(frame);
        RECT invalid{};
        ASSERT_FALSE(GetUpdateRect(List(), &invalid, FALSE));
        ASSERT_TRUE(router.Run(c.command));
        // What the old style drew is all to be drawn again, not only the rows' new places.
        RECT client{};
        GetClientRect(List(), &client);
        ASSERT_TRUE(GetUpdateRect(List(), &invalid, FALSE));
        EXPECT_TRUE(EqualRect(&invalid, &client))
            << invalid.left << "," << invalid.top << " " << invalid.right << "," << invalid.bottom;
    }
}

TEST_F(ViewTest, ALongScheduleShowsWholeSavesBackAndEmptiesAtOnce) {
    constexpr int kRows = 3000;
    // Even rows stand by and odd rows hibernate, each due one second after the row before it.
    std::string file;
    for (int i = 0; i < kRows; ++i)
        file += Line(action::StandBy + i % 2, TimeIn(3600 + i));
    WriteFile(file);
    MakeView();
    ASSERT_EQ(Rows(), kRows);
    // Each row read is selected in turn: the last one stays so.
    EXPECT_EQ(Selected(), kRows - 1);
    EXPECT_EQ(SendMessageA(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(Cell(kRows - 1, schedule_row::kExecuteAt), TimeIn(3600 + kRows - 1));
    EXPECT_EQ(Cell(kRows - 2, schedule_row::kAction), "Stand By Computer");
    EXPECT_TRUE(view->SaveSchedule());
    // The clock has not moved since the load, so nothing fell due, and writing the rows back gives
    // the same bytes.
    EXPECT_EQ(FileBytes(), file);

    // The first letters of an action go to its next row, as in any list.
    LVFINDINFOA find{};
    find.flags = LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP;
    find.psz = "hib";
    // The search begins after the row given, so -1 starts it at row 0; the first odd row, 1, is
    // the first to begin with "hib" when case is ignored. From row 2998 the next one is 2999.
    EXPECT_EQ(SendMessageA(List(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    EXPECT_EQ(SendMessageA(List(), LVM_FINDITEMA, static_cast<WPARAM>(kRows - 2), reinterpret_cast<LPARAM>(&find)),
              kRows - 1);
    find.psz = "Restart";
    EXPECT_EQ(SendMessageA(List(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), -1);

    boxes.answers = {IDYES};
    ASSERT_TRUE(router.Run(cmd::kDeleteAll));
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(FileBytes(), "");
    EXPECT_FALSE(Enabled(cmd::kEditAction));
}

TEST_F(ViewTest, RowsShowTheCoreCellTextsAndTheRefreshKeepsThemCurrent) {
    // 90061 s is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second, so that each
    // unit appears in the text.
    WriteFile(Line(action::Hibernate, TimeIn(90061)) + Line(action::StandBy, TimeIn(-5)));
    MakeView();
    // The passed entry was dropped on loading.
    ASSERT_EQ(Rows(), 1);
    EXPECT_EQ(Cell(0, schedule_row::kAction), "Hibernate Computer");
    EXPECT_EQ(Cell(0, schedule_row::kExecuteAt), TimeIn(90061));
    EXPECT_EQ(Cell(0, schedule_row::kState), "Enabled");
    view->RefreshSchedule();
    EXPECT_EQ(Cell(0, schedule_row::kTimeRemaining), "1 Days 1 Hours 1 Minutes 1 Seconds ");

    // Hidden, the column is width 0 and its cell is still written.
    ASSERT_TRUE(router.Run(cmd::kTimeRemaining));
    EXPECT_EQ(Width(schedule_row::kTimeRemaining), 0);
    EXPECT_FALSE(Checked(cmd::kTimeRemaining));
    EXPECT_EQ(StoredInt(keys::kDisplayTimeRemaining), 0);
    // 61 s later 90000 s are left, exactly 25 hours, and the parts that are zero disappear from
    // the text. The trailing space belongs to it.
    clock.Advance(61);
    view->RefreshSchedule();
    EXPECT_EQ(Cell(0, schedule_row::kTimeRemaining), "1 Days 1 Hours ");
    ASSERT_TRUE(router.Run(cmd::kTimeRemaining));
    EXPECT_EQ(Width(schedule_row::kTimeRemaining), 300);
    EXPECT_TRUE(Checked(cmd::kTimeRemaining));
}

TEST_F(ViewTest, ADueEntryFiresLeavesTheListAndTheFile) {
    WriteFile(Line(action::StandBy, TimeIn(2)) + Line(action::Restart, TimeIn(600)));
    MakeView();
    int checks = 0;
    view->SetDailyCheck([&] { ++checks; });
    // The clock stands exactly on the first entry's time, so being due includes the moment itself.
    clock.Advance(2);
    view->RefreshSchedule();
    EXPECT_EQ(fired, std::vector<ActionCode>{action::StandBy});
    EXPECT_EQ(Codes(), std::vector<ActionCode>{action::Restart});
    // Restart was due in 600 s, which is 598 s from now. The file already lacks the fired entry,
    // without a separate save by the test.
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(598)));
    EXPECT_EQ(checks, 1);
}

TEST_F(ViewTest, DeleteQuestionsDecideAndTheFileFollowsAtOnce) {
    for (const schedule_cases::DeleteCase& c : schedule_cases::DeleteCases()) {
        SCOPED_TRACE(c.question + std::string(c.yes ? " Yes" : " No"));
        // The old view goes before the new file is written, so nothing it does on closing can
        // touch that file. The frame and the store stay for the next case.
        view.reset();
        const std::string before = Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)) +
                                   Line(action::StandBy, TimeIn(180));
        WriteFile(before);
        MakeView();
        SelectRow(1);

        boxes.seen.clear();
        boxes.answers = {c.yes ? IDYES : IDNO};
        ASSERT_TRUE(router.Run(c.command));
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].title, "Quillmere");
        EXPECT_EQ(boxes.seen[0].text, c.question);
        EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(boxes.seen[0].owner, view->Handle());
        EXPECT_EQ(Codes(), c.left);

        std::string expected;
        // Rebuilds the file from the codes left: ShutDown, Restart and StandBy were written for
        // 60, 120 and 180 s from now, and the clock has not moved. After No the bytes must be as
        // before.
        for (ActionCode code : c.left)
            expected += Line(code, TimeIn(code == action::ShutDown ? 60 : code == action::Restart ? 120 : 180));
        EXPECT_EQ(FileBytes(), c.yes ? expected : before);
    }
    // The questions are the view's own boxes: nothing reaches the action log.
    EXPECT_EQ(TempFolder::Read(settings.GetLogFilePath()).find("Message Displayed"), std::string::npos);
}

TEST_F(ViewTest, NewAddsTheDialogsEntriesSelectsTheLastAndSaves) {
    MakeView();
    // Two answers are queued: the first New gets two entries, after 1 h 0 min and 0 h 5 min, and
    // the second New gets a Cancel.
    addAnswers.push_back(std::vector<ScheduleEntryRequest>{After(action::Restart, 1, 0), After(action::StandBy, 0, 5)});
    addAnswers.push_back(std::nullopt);
    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    EXPECT_EQ(dialogOwner, view->Handle());
    EXPECT_EQ(dialogNames, 15u);
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy}));
    EXPECT_EQ(Selected(), 1);
    // The file keeps the order of adding and does not sort by time: the entry due in 3600 s stands
    // before the one due in 300 s.
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)) + Line(action::StandBy, TimeIn(300)));
    EXPECT_TRUE(Enabled(cmd::kEditAction));
    EXPECT_TRUE(Enabled(cmd::kDeleteAll));

    // Cancel changes nothing.
    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    EXPECT_EQ(Rows(), 2);
}

TEST_F(ViewTest, EditStartsFromTheRowAndMovesItToTheEnd) {
    WriteFile(Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)) +
              Line(action::StandBy, TimeIn(180)));
    MakeView();

    // Cancel leaves the list as it was, with the same row selected.
    SelectRow(0);
    editAnswers.push_back(std::nullopt);
    ASSERT_TRUE(router.Run(cmd::kEditAction));
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].code, action::ShutDown);
    ASSERT_TRUE(edited[0].executeAt);
    EXPECT_EQ(dateTime.FormatDateTime(*edited[0].executeAt), TimeIn(60));
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::ShutDown, action::Restart, action::StandBy}));
    EXPECT_EQ(Selected(), 0);

    // OK: the entry goes to the end, selected.
    editAnswers.push_back(After(action::Hibernate, 2, 0));
    // Row 0 is still selected, so ShutDown is the entry replaced: it disappears from the top and
    // Hibernate, due in 2 h or 7200 s, comes last.
    ASSERT_TRUE(router.Run(cmd::kEditAction));
    EXPECT_EQ(Codes(), (std::vector<ActionCode>{action::Restart, action::StandBy, action::Hibernate}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Cell(2, schedule_row::kExecuteAt), TimeIn(7200));

    // A double click in the list edits its selected row.
    SelectRow(0);
    editAnswers.push_back(std::nullopt);
    // The notice is built by hand and sent to the view, as the list control would send it to its
    // parent on a double click.
    NMHDR click{};
    click.hwndFrom = List();
    click.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(List()));
    click.code = static_cast<UINT>(NM_DBLCLK);
    SendMessageA(view->Handle(), WM_NOTIFY, click.idFrom, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(edited.size(), 3u);
    EXPECT_EQ(edited[2].code, action::Restart);
}

TEST_F(ViewTest, TheFrameGoingSavesTheRowsItHeld) {
    WriteFile(Line(action::ShutDown, TimeIn(60)) + Line(action::Restart, TimeIn(120)));
    MakeView();
    SelectRow(0);
    boxes.answers = {IDYES};
    ASSERT_TRUE(router.Run(cmd::kDeleteAction));
    clock.Advance(1);
    // The frame takes its children down before the view object goes.
    DestroyWindow(frame);
    // Keeps the fixture's destructor from destroying the window a second time.
    frame = nullptr;
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(119)));
    // The list control is gone by now, so the rows to save must come from the view object itself;
    // reading them from the control would empty the file.
    EXPECT_TRUE(view->SaveSchedule());
    view.reset();
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(119)));
    // The router outlives the view: its commands do nothing and show disabled.
    EXPECT_FALSE(router.Run(cmd::kNewScheduledAction));
    EXPECT_FALSE(Enabled(cmd::kIcons));
}

TEST_F(ViewTest, AFileThatCannotBeReadIsToldOnceTheLoopRunsAndLeftAlone) {
    // A folder with the file's own name makes the read fail without being a missing file, which
    // would just be an empty schedule.
    std::filesystem::create_directories(FilePath());
    MakeView();
    // The box has to wait: Create would otherwise stand still inside a message box. It appears
    // when the messages are served below.
    EXPECT_TRUE(boxes.seen.empty());
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.rfind("The scheduled actions could not be read from\n" + FilePath() + "\n", 0), 0u)
        << boxes.seen[0].text;
    EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_NE(TempFolder::Read(settings.GetLogFilePath()).find("Actions.txt could not be read ("), std::string::npos);
    // A new entry is kept in the list; the file stays as it is.
    addAnswers.push_back(std::vector<ScheduleEntryRequest>{After(action::Restart, 1, 0)});
    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    EXPECT_EQ(Rows(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
}

namespace {

// Runs what is waiting in this thread's queue and returns once it is empty. A warning box can be
// held back until messages are served, so a test calls this before it counts them.
void ServeMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// The list's top edge in its parent's coordinates: 0 when the list fills the view from the top,
// more when the unsaved notice takes room above it.
int ListTop(HWND list) {
    RECT area{};
    GetWindowRect(list, &area);
    POINT corner{area.left, area.top};
    ScreenToClient(GetParent(list), &corner);
    return corner.y;
}

}  // namespace

// A full disk: the first failure of a run is told in a box, and until a save succeeds a
// line above the list says it is not saved. The user's Exit says what is lost, and the
// end's save logs and prints it.
TEST_F(ViewTest, AFailedSaveIsToldAndTheListSaysItIsNotSavedUntilASaveSucceeds) {
    FakeFileSystem disk;
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    // Has to be set before MakeView, which passes it to the view. The fake disk is local to this
    // test, so the view must be gone before the test ends.
    files = &disk;
    MakeView();
    const auto notice = [this] {
        // Looks at the line's own WS_VISIBLE style. IsWindowVisible would also ask the parents,
        // and the frame is not shown in this test, so it would report the line as hidden in any
        // case.
        const HWND line = view->UnsavedNoticeHandle();
        return line && (GetWindowLongPtrA(line, GWL_STYLE) & WS_VISIBLE) ? WindowText(line) : std::string();
    };
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(ListTop(List()), 0);
    addAnswers = {std::vector{After(action::Restart, 1, 0)}, std::vector{After(action::StandBy, 2, 0)},
                  std::vector{After(action::Hibernate, 3, 0)}};

    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    ServeMessages();
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text.rfind("The scheduled actions could not be saved to\n" + FilePath() + "\n", 0), 0u)
        << boxes.seen[0].text;
    EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(notice(), "Not saved: Actions.txt could not be written (" +
                            std::make_error_code(std::errc::no_space_on_device).message() +
                            "). Every change, and the end of Quillmere, tries again.");
    EXPECT_GT(ListTop(List()), 0);
    // A second failure in the same run: the box count stays at 1 while the notice stays up.
    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    ServeMessages();
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_NE(notice(), "");

    // Room again: the next change saves everything, and the line goes.
    disk.writeError.clear();
    boxes.answers = {IDYES};
    // Deletes StandBy, the entry added last and therefore selected. The save that follows writes
    // the whole list, so Restart, which failed to be saved earlier, reaches the file now.
    ASSERT_TRUE(router.Run(cmd::kDeleteAction));
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(ListTop(List()), 0);

    // Full again at the user's Exit: a box says the new entry is lost; the end's save
    // logs and prints it.
    disk.writeError = std::make_error_code(std::errc::no_space_on_device);
    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    ServeMessages();
    // The successful save ended the first run, so the third New's failure began a second one with
    // its own box. That is cleared here to leave the Exit's box alone in the count.
    boxes.seen.clear();
    EXPECT_FALSE(view->SaveBeforeExit());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, "The scheduled actions could not be saved to\n" + FilePath() + "\n" +
                                      std::make_error_code(std::errc::no_space_on_device).message() +
                                      ".\nQuillmere ends now, and the changes that could not be saved are lost.");
    EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(view->SaveAtEnd());
    // Still under the capture, so a second message printed as the view goes would break the
    // comparison.
    view.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Quillmere: the scheduled actions could not be saved to " + FilePath() + " (" +
                  std::make_error_code(std::errc::no_space_on_device).message() +
                  "); the changes that could not be saved are lost.\n");
    const std::string log = TempFolder::Read(settings.GetLogFilePath());
    const std::string line =
        "Actions.txt could not be saved (" + std::make_error_code(std::errc::no_space_on_device).message() + ")\r\n";
    std::size_t lines = 0;
    // Starts the next search one character further on, so each line is counted once. Neither the
    // second failure within a run nor the Exit adds a line of its own, which leaves 3.
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 3u);  // the two runs, and the end
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(FileBytes(), Line(action::Restart, TimeIn(3600)));
    files = nullptr;
}

namespace {

// Drives the real add dialog from inside its modal loop: a thread timer finds it by its
// caption, chooses Restart after 0:05 and presses OK.
void CALLBACK AnswerAddDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = FindWindowA(nullptr, "Quillmere - Add Action");
    // On an early tick the dialog may not be there yet; the timer is left running and tries again
    // 50 ms later.
    if (!dialog)
        return;
    KillTimer(nullptr, timer);
    SendDlgItemMessageA(dialog, IDC_ACTION_LIST, LB_SETCURSEL, schedule_cases::kChosenLine, 0);
    SendDlgItemMessageA(dialog, IDC_AFTER, BM_CLICK, 0, 0);
    SetDlgItemTextA(dialog, IDC_MINUTES, "5");
    SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
}

}  // namespace

TEST_F(ViewTest, NewRunsTheAddDialogAndAddsWhatItGives) {
    // The view's own dialogs, not the test's.
    view = std::make_unique<win32::CSchedulerView>(
        win32::CSchedulerView::Services{clock, dateTime, settings, sound, nullptr}, [](ActionCode) {});
    router = CCommandRouter();
    ASSERT_TRUE(view->Create(frame));
    view->RegisterCommands(router);

    // A timer without a window is served by whichever loop runs in this thread. That is how the
    // callback gets to run while the command is blocked in the dialog's modal loop.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &AnswerAddDialog);
    ASSERT_NE(timer, 0u);
    ASSERT_TRUE(router.Run(cmd::kNewScheduledAction));
    KillTimer(nullptr, timer);
    EXPECT_EQ(Codes(), std::vector<ActionCode>{schedule_cases::kChosenCode});
    EXPECT_EQ(Cell(0, schedule_row::kExecuteAt), TimeIn(300));
    EXPECT_EQ(FileBytes(), Line(schedule_cases::kChosenCode, TimeIn(300)));
    EXPECT_EQ(StoredInt(keys::kSelectedActionType), 0);
}

namespace {

// What a user does in the open edit dialog, run from inside its modal loop by a thread
// timer once it is there.
std::function<void(HWND)> g_inEditDialog;

void CALLBACK AnswerEditDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND dialog = FindWindowA(nullptr, "Quillmere - Edit Action");
    if (!dialog)
        return;
    KillTimer(nullptr, timer);
    // The step must be set before the timer starts. OK comes after it, so what it types and how
    // far it moves the clock are in place when the dialog closes.
    g_inEditDialog(dialog);
    SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
}

}  // namespace

// Through the view's own dialog, open a few seconds as a user leaves it: OK with nothing
// changed keeps the entry's time and its place (the case met: an After entry with 59 min
// 26 s left); a real change replaces it at the end of the list.
TEST_F(ViewTest, EditClosedWithOkUnchangedKeepsTheEntrysTimeAndPlace) {
    // This is 3566 s, less than a day, so the dialog opens on After. The 26 s have no box, and an
    // entry rebuilt from the boxes alone would lose them.
    const long long kLeft = 59 * 60 + 26;
    struct Case {
        const char* name;
        int row;
        const char* minutes;  // typed into the box; none leaves it
        std::vector<ActionCode> codes;
        int endsAt;
        long long dueIn;  // from when the dialog opened
    };
    const std::vector<ActionCode> asLoaded = {action::ShutDown, action::StandBy, action::Restart};
    // The third case gives 4 + 58 * 60 + 26 = 3510 s: the new delay counts from the OK, 4 s after
    // the dialog opened, and the entry's 26 s are kept. The other two stay at 3566 s and 3 days
    // from the opening; for an entry 3 days away the dialog opens on At.
    const Case cases[] = {
        {"After, unchanged", 1, nullptr, asLoaded, 1, kLeft},
        {"At, unchanged", 2, nullptr, asLoaded, 2, 3 * 86400},
        {"After, another delay", 1, "58", {action::ShutDown, action::Restart, action::StandBy}, 2, 4 + 58 * 60 + 26},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        clock.Set(kNow);
        const std::string file = Line(action::ShutDown, TimeIn(7200)) + Line(action::StandBy, TimeIn(kLeft)) +
                                 Line(action::Restart, TimeIn(3 * 86400));
        WriteFile(file);
        // The view's own dialogs, not the test's.
        view = std::make_unique<win32::CSchedulerView>(
            win32::CSchedulerView::Services{clock, dateTime, settings, sound, nullptr}, [](ActionCode) {});
        router = CCommandRouter();
        ASSERT_TRUE(view->Create(frame));
        view->RegisterCommands(router);
        SelectRow(k.row);
        const Moment opened = clock.Now();
        g_inEditDialog = [&](HWND dialog) {
            clock.Advance(4);
            if (k.minutes)
                SetDlgItemTextA(dialog, IDC_MINUTES, k.minutes);
        };
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, &AnswerEditDialog);
        ASSERT_NE(timer, 0u);
        ASSERT_TRUE(router.Run(cmd::kEditAction));
        KillTimer(nullptr, timer);
        EXPECT_EQ(Codes(), k.codes);
        EXPECT_EQ(Selected(), k.endsAt);
        EXPECT_EQ(Cell(k.endsAt, schedule_row::kExecuteAt), dateTime.FormatDateTime(opened.AddSeconds(k.dueIn)));
        // Nothing changed, nothing written; a change is saved at once.
        EXPECT_EQ(FileBytes() == file, k.codes == asLoaded);
        view.reset();
    }
}

namespace {

// The rows of the report shown now, whole or in part: from the top one to the one below
// the last whole row.
struct RowsInView {
    int first;
    int last;
};
// LVM_GETCOUNTPERPAGE counts whole rows, so top plus that count is the row cut off at the bottom:
// with row 0 on top and 10 whole rows, 0 to 9 are whole and last is 10. It can lie beyond the end
// of the list.
RowsInView InView(HWND list) {
    const int top = static_cast<int>(SendMessageA(list, LVM_GETTOPINDEX, 0, 0));
    return {top, top + static_cast<int>(SendMessageA(list, LVM_GETCOUNTPERPAGE, 0, 0))};
}

}  // namespace

TEST_F(ViewTest, OnlyTheRowsInViewGetTheirTimesRemainingAndRowsComingIntoViewGetThemAtOnce) {
    constexpr int kRows = 300;
    std::string file;
    for (int i = 0; i < kRows; ++i)
        file += Line(action::Restart, TimeIn(3600));
    WriteFile(file);
    MakeView();
    ASSERT_EQ(Rows(), kRows);
    int elapsed = 0;
    // The text a row should show now, built by the program's own formatting from the seconds left.
    // After tick(5) that is 3595 s, passed as a fraction of a day.
    const auto current = [&elapsed] {
        std::string text;
        FormatTimeRemaining(SplitSpan((3600 - elapsed) / 86400.0), text);
        return text;
    };
    // The rows in view, of those loaded, that do not show the time remaining of now.
    const auto staleInView = [&] {
        std::vector<int> stale;
        const RowsInView rows = InView(List());
        // Stops at kRows, which leaves out the row added by the last case (its time differs) as
        // well as an index past the end.
        for (int row = rows.first; row <= rows.last && row < kRows; ++row) {
            if (Cell(row, schedule_row::kTimeRemaining) != current())
                stale.push_back(row);
        }
        return stale;
    };
    const auto tick = [&](int seconds) {
        // Both must move together: elapsed gives the expected text, the clock what the view
        // computes.
        elapsed += seconds;
        clock.Advance(seconds);
    };

    tick(5);
    view->RefreshSchedule();
    const RowsInView first = InView(List());
    // Without rows both in and out of view the loop below would prove nothing.
    ASSERT_EQ(first.first, 0);
    ASSERT_GT(first.last, 3);
    ASSERT_LT(first.last + 1, kRows);
    // The comparison runs both ways: up to first.last the text is current, and below it the text
    // is not, so a refresh that wrote the whole column would fail here.
    for (int row = 0; row < kRows; ++row)
        ASSERT_EQ(Cell(row, schedule_row::kTimeRemaining) == current(), row <= first.last) << row;

    struct Case {
        const char* name;
        std::function<void()> move;
    };
    // The moves build on each other: each starts where the one before left the list. The first
    // three go down and the fourth goes back up.
    const Case cases[] = {
        {"a page down on the scroll bar", [this] { SendMessageA(List(), WM_VSCROLL, SB_PAGEDOWN, 0); }},
        {"the wheel",
         [this] { SendMessageA(List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0); }},
        {"the End key", [this] { SendMessageA(List(), WM_KEYDOWN, VK_END, 0); }},
        {"scrolled back up by a program", [this] { SendMessageA(List(), LVM_SCROLL, 0, -4000); }},
        {"a taller window", [this] { MoveWindow(view->Handle(), 0, 0, 880, 900, TRUE); }},
        {"a new row shown at the end",
         [this] {
             addAnswers.push_back(std::vector<ScheduleEntryRequest>{After(action::StandBy, 1, 0)});
             router.Run(cmd::kNewScheduledAction);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowsInView before = InView(List());
        // Makes the texts on the rows outdated, and no refresh follows, so the move alone has to
        // bring those in view up to date.
        tick(1);
        c.move();
        const RowsInView after = InView(List());
        ASSERT_TRUE(after.first != before.first || after.last != before.last) << "nothing came into view";
        EXPECT_EQ(staleInView(), std::vector<int>{});
    }

    // The icons show no times remaining: the refresh leaves them; back in the report the
    // rows show the time of now at once, and so does the column made visible again.
    ASSERT_TRUE(router.Run(cmd::kIcons));
    tick(1);
    view->RefreshSchedule();
    // For an icon view LVM_GETTOPINDEX gives 0, so row 0 is the one read.
    const RowsInView shown = InView(List());
    EXPECT_NE(Cell(shown.first, schedule_row::kTimeRemaining), current());
    for (const int command : {cmd::kReportStyle, cmd::kTimeRemaining, cmd::kTimeRemaining}) {
        SCOPED_TRACE(command);
        // The step back to the report already has the second from above. The two toggles hide and
        // show the column, and each needs a new second to make the texts outdated first.
        if (command == cmd::kTimeRemaining)
            tick(1);
        ASSERT_TRUE(router.Run(command));
        EXPECT_EQ(staleInView(), std::vector<int>{});
    }
}
