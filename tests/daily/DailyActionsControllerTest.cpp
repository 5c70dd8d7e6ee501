#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "daily/DailyAction.h"
#include "daily/DailyActionsController.h"
#include "daily/DailyActionsFile.h"
#include "daily/DailyActionsTexts.h"
#include "daily/DailyCheck.h"
#include "fakes/DailyTableRows.h"
#include "fakes/FakeFileSystem.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"
#include "settings/StringTable.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

namespace texts = daily::texts;
using Field = IDailyActionsWindow::Field;

// The dialog's controls as values; its boxes recorded ("info", "warning" or "question",
// a space, the text) and its questions answered from a script (unscripted: Yes).
class FakeDailyWindow : public IDailyActionsWindow {
public:
    void ShowActionNames(const std::vector<std::string>& shown) override { names = shown; }
    void ShowRows(const std::vector<RowCells>& shown) override {
        rows.clear();
        for (const RowCells& row : shown)
            rows.push_back(row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3]);
        // A refill leaves nothing selected.
        selected.reset();
    }
    std::optional<std::size_t> ChosenAction() const override { return chosen; }
    void ClearChosenAction() override { chosen.reset(); }
    Moment PickedTime() const override { return picked; }
    void SetPickedTime(const Moment& time) override { picked = time; }
    std::string Comment() const override { return comment; }
    void SetComment(const std::string& text) override { comment = text; }
    std::optional<std::size_t> SelectedRow() const override { return selected; }
    void ShowTimeNow(const std::string& text) override { timeNow = text; }
    void Focus(Field field) override { focus = field; }
    void Tell(const std::string& text, Notice notice) override {
        EXPECT_FALSE(busy) << "a box under the wait cursor";
        boxes.push_back((notice == Notice::Warning ? "warning " : "info ") + text);
    }
    bool Confirm(const std::string& text) override {
        EXPECT_FALSE(busy) << "a question under the wait cursor";
        boxes.push_back("question " + text);
        if (answers.empty())
            return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void SetBusy(bool on) override { busy = on; }

    void Choose(const std::string& name) {
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        chosen = static_cast<std::size_t>(at - names.begin());
    }

    Strings names;
    Strings rows;
    std::optional<std::size_t> chosen;
    Moment picked;
    std::string comment;
    std::optional<std::size_t> selected;
    std::string timeNow;
    std::optional<Field> focus;
    bool busy = false;
    Strings boxes;
    std::deque<bool> answers;
};

struct DailyControllerFixture : ::testing::Test, FakeServices {
    std::string Path() const { return settings.GetDailyActionsFilePath(); }
    std::string Bytes() const { return TempFolder::Read(Path()); }
    // The file as the program finds it at its start.
    void WriteFile(const std::string& bytes) {
        TempFolder::Write(Path(), bytes);
        file.LoadDailyActions(settings.DailyActionTable());
    }
    CDailyActionsController& Open(CDailyActionsFile& over, CDailyCheck* check = nullptr) {
        window = FakeDailyWindow();
        controller = std::make_unique<CDailyActionsController>(
            window, CDailyActionsController::Services{settings, over, clock, dateTime, check});
        controller->Open();
        return *controller;
    }
    CDailyActionsController& Open() { return Open(file); }
    Strings TableRows() const { return DailyTableRows(settings.DailyActionTable()); }

    FakeFileSystem files;
    CDailyActionsFile file{settings.GetDailyActionsFilePath(), dateTime, &files};
    FakeDailyWindow window;
    std::unique_ptr<CDailyActionsController> controller;
};

}  // namespace

TEST_F(DailyControllerFixture, OpensWithTheNamesTheTablesRowsAndAFreshChoice) {
    WriteFile("6:00:00 AM\r\nLogOff\tmorning\r\n10:30:00 PM\r\nShutdown Computer\t\r\n11:00:00 AM\r\nx\r\n");
    window.chosen = 3;
    window.comment = "left over";
    Open();
    EXPECT_EQ(window.names,
              (Strings{"Hibernate Computer", "LogOff", "LogOff (Brute)", "Restart Computer", "Power Monitor On",
                       "Restart Computer (Brute)", "Close Browsers", "Close All IE Windows",
                       "Start Default ScreenSaver", "Stop ScreenSaver", "Power Monitor Off", "Resume Computer",
                       "Shutdown Computer", "Standby Computer", "Shutdown Computer (Brute)"}));
    EXPECT_EQ(window.chosen, std::nullopt);
    EXPECT_EQ(window.comment, "");
    EXPECT_EQ(window.picked, clock.Now());
    EXPECT_EQ(window.focus, Field::ActionChoice);
    // In the table's order, numbered from 1; a value without a TAB has no name: its whole
    // text is the comment.
    EXPECT_EQ(window.rows, TableRows());
    ASSERT_EQ(window.rows.size(), 3u);
    EXPECT_EQ(std::count_if(window.rows.begin(), window.rows.end(),
                            [](const std::string& row) { return row.find("||11:00:00 AM|x") == 1; }),
              1);
    // Empty until the first tick, a second after the opening.
    EXPECT_EQ(window.timeNow, "");
    EXPECT_EQ(CDailyActionsController::kFirstTickMs, 1000);
    EXPECT_FALSE(window.busy);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(DailyControllerFixture, TimeNowShowsTheClockAndTicksJustAfterEachSecond) {
    CDailyActionsController& c = Open();
    EXPECT_EQ(c.OnTick(), 1002);
    EXPECT_EQ(window.timeNow, "12/17/2010 10:01:02 PM");
    clock.AdvanceMs(1300);
    EXPECT_EQ(c.OnTick(), 702);
    EXPECT_EQ(window.timeNow, "12/17/2010 10:01:03 PM");
}

TEST_F(DailyControllerFixture, AddIsRefusedUntilAnActionIsChosen) {
    CDailyActionsController& c = Open();
    window.comment = "kept";
    window.focus.reset();
    c.OnAdd();
    EXPECT_EQ(window.boxes, Strings{std::string("info ") + texts::kNoActionChosen});
    EXPECT_EQ(window.focus, Field::ActionChoice);
    EXPECT_EQ(window.comment, "kept");
    EXPECT_TRUE(window.rows.empty());
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

TEST_F(DailyControllerFixture, AddAppendsARowSavesAndStartsAfresh) {
    WriteFile("6:00:00 AM\r\nLogOff\tmorning\r\n");
    CDailyActionsController& c = Open();
    window.Choose("Standby Computer");
    // The picker's date does not count, and the comment is trimmed.
    window.picked = Moment::FromCivil(2031, 5, 6, 22, 30, 0);
    window.comment = "  every night  ";
    window.focus = Field::Rows;
    clock.Advance(65);
    c.OnAdd();
    EXPECT_TRUE(window.boxes.empty());
    EXPECT_EQ(window.rows, (Strings{"1|LogOff|6:00:00 AM|morning", "2|Standby Computer|10:30:00 PM|every night"}));
    EXPECT_EQ(Bytes(), "6:00:00 AM\r\nLogOff\tmorning\r\n10:30:00 PM\r\nStandby Computer\tevery night\r\n");
    // The check sees it on its next refresh.
    EXPECT_EQ(settings.DailyActionTable().Lookup("10:30:00 PM"), "Standby Computer\tevery night");
    // Ready for the next one, at the time it is now.
    EXPECT_EQ(window.chosen, std::nullopt);
    EXPECT_EQ(window.comment, "");
    EXPECT_EQ(window.picked, clock.Now());
    EXPECT_EQ(window.focus, Field::ActionChoice);
    EXPECT_FALSE(window.busy);
}

TEST_F(DailyControllerFixture, ATimeAddedTwiceShowsTwiceAndTheTableKeepsTheLater) {
    WriteFile("10:30:00 PM\r\nLogOff\told\r\n");
    CDailyActionsController& c = Open();
    window.Choose("Restart Computer");
    window.picked = Moment::FromCivil(1899, 12, 30, 22, 30, 0);
    c.OnAdd();
    EXPECT_EQ(window.rows, (Strings{"1|LogOff|10:30:00 PM|old", "2|Restart Computer|10:30:00 PM|"}));
    EXPECT_EQ(Bytes(), "10:30:00 PM\r\nLogOff\told\r\n10:30:00 PM\r\nRestart Computer\t\r\n");
    EXPECT_EQ(settings.DailyActionTable().Size(), 1u);
    EXPECT_EQ(settings.DailyActionTable().Lookup("10:30:00 PM"), "Restart Computer\t");
    // Opened again it shows the one entry in effect.
    Open();
    EXPECT_EQ(window.rows, (Strings{"1|Restart Computer|10:30:00 PM|"}));
}

TEST_F(DailyControllerFixture, DeleteAsksAboutTheSelectedRowThenSavesAndRenumbers) {
    WriteFile("1:00:00 AM\r\nLogOff\ta\r\n2:00:00 AM\r\nStandby Computer\tb\r\n3:00:00 AM\r\nLogOff (Brute)\t\r\n");
    CDailyActionsController& c = Open();
    const Strings before = window.rows;
    ASSERT_EQ(before.size(), 3u);
    const std::string bytes = Bytes();

    c.OnDelete();
    EXPECT_EQ(window.boxes, Strings{std::string("info ") + texts::kNoRowSelected});

    // No keeps everything.
    window.selected = 0;
    window.answers = {false};
    window.focus.reset();
    c.OnDelete();
    EXPECT_EQ(window.boxes.back(), std::string("question ") + texts::kConfirmDelete);
    EXPECT_EQ(window.rows, before);
    EXPECT_EQ(Bytes(), bytes);
    EXPECT_EQ(window.focus, std::nullopt);

    window.selected = 0;
    c.OnDelete();
    EXPECT_EQ(window.boxes.size(), 3u);
    EXPECT_EQ(window.rows, TableRows());
    ASSERT_EQ(window.rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_EQ(window.rows[i].substr(0, 2), std::to_string(i + 1) + "|");
    const std::string removed = before[0].substr(before[0].find('|', 2) + 1, 10);
    EXPECT_EQ(Bytes().find(removed), std::string::npos) << Bytes();
    EXPECT_FALSE(settings.DailyActionTable().Lookup(removed));
    EXPECT_EQ(window.focus, Field::Rows);
    EXPECT_FALSE(window.busy);

    // Deleting the rest leaves an empty file.
    for (int i = 0; i < 2; ++i) {
        window.selected = 0;
        c.OnDelete();
    }
    EXPECT_TRUE(window.rows.empty());
    EXPECT_TRUE(std::filesystem::exists(Path()));
    EXPECT_EQ(Bytes(), "");
    EXPECT_TRUE(settings.DailyActionTable().Empty());
}

// A change the file did not take is not in effect: the user is told why, and the list
// shows what the daily check will run.
TEST_F(DailyControllerFixture, AChangeThatCannotBeSavedIsToldAndUndone) {
    // The file's folder cannot be made: a plain file stands in its place, so the list goes
    // back to no rows at all.
    const std::string blocker = Path() + ".blocker";
    TempFolder::Write(blocker, "");
    CDailyActionsFile blocked(blocker + paths.separator + "Quillmere_Daily_Actions.txt", dateTime);
    struct Case {
        const char* name;
        CDailyActionsFile& over;
        std::function<void()> refuse;
        Strings rows;
    };
    const Case cases[] = {
        {"disk full",
         file,
         [&] { files.writeError = std::make_error_code(std::errc::no_space_on_device); },
         {"1|LogOff|1:00:00 AM|a"}},
        {"no folder", blocked, [] {}, {}},
    };
    WriteFile("1:00:00 AM\r\nLogOff\ta\r\n");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CDailyActionsController& c = Open(k.over);
        k.refuse();
        window.Choose("Standby Computer");
        window.comment = "late";
        c.OnAdd();
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].rfind("warning The daily actions could not be saved to\n" + k.over.Path() + "\n", 0),
                  0u)
            << window.boxes[0];
        EXPECT_EQ(window.rows, k.rows);
        EXPECT_EQ(window.rows, TableRows());
        // The choices stay for another try.
        EXPECT_EQ(window.names[*window.chosen], "Standby Computer");
        EXPECT_EQ(window.comment, "late");
        EXPECT_FALSE(window.busy);
        if (k.rows.empty())
            continue;

        window.selected = 0;
        c.OnDelete();
        EXPECT_EQ(window.boxes.back().rfind("warning ", 0), 0u) << window.boxes.back();
        EXPECT_EQ(window.rows, k.rows);
        EXPECT_EQ(window.focus, Field::Rows);
    }
    EXPECT_EQ(Bytes(), "1:00:00 AM\r\nLogOff\ta\r\n");
}

// Deleting the daily "Resume Computer" cancels its wake timers at once, and one added is
// armed as it is added, before any refresh.
TEST_F(DailyControllerFixture, TheWakeTimersFollowEveryChangeAtOnce) {
    WriteFile("6:00:00 AM\r\nResume Computer\t\r\n10:30:00 PM\r\nLogOff\t\r\n");
    ScriptedEngine engine{services};
    CDailyCheck check(engine, {clock, dateTime, settings, [](const std::string&) {}});
    check.CheckDailyActions();
    const auto at = [](int day, int hour) { return Moment::FromCivil(2010, 12, day, hour, 0, 0); };
    ASSERT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(17, 6), at(18, 6)}));

    CDailyActionsController& c = Open(file, &check);
    const auto resume = std::find_if(window.rows.begin(), window.rows.end(), [](const std::string& row) {
        return row.find("|Resume Computer|") != std::string::npos;
    });
    ASSERT_NE(resume, window.rows.end());
    window.selected = static_cast<std::size_t>(resume - window.rows.begin());
    c.OnDelete();
    EXPECT_TRUE(wakeTimers.Live().empty());

    window.Choose("Resume Computer");
    window.picked = Moment::FromCivil(1899, 12, 30, 7, 0, 0);
    c.OnAdd();
    EXPECT_EQ(wakeTimers.Live(), (std::vector<Moment>{at(17, 7), at(18, 7)}));
}
