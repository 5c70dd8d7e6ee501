// The daily actions dialog from its template, driven with window messages inside its own
// modal loop; the message boxes answered by a script. What Add and Delete do is held by
// CDailyActionsController's tests; these show the controls reach it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "daily/DailyActionsFile.h"
#include "daily/DailyActionsTexts.h"
#include "daily/win32/DailyResources.h"
#include "daily/win32/DlgDailyActions.h"
#include "fakes/FakeServices.h"
#include "fakes/TempFolder.h"
#include "settings/AppSettings.h"
#include "shared/win32/Win32Script.h"

using namespace quillmere;
using namespace quillmere::test;
using Strings = std::vector<std::string>;

namespace {

// Messages from WM_APP up are left to applications, so this one does not collide with those of
// Windows or the common controls.
constexpr UINT kRunScript = WM_APP + 7;

// Lets a test act as the user from inside the modal loop. Run keeps the script and blocks in
// DoModal; OnInitDialog posts kRunScript; the loop delivers it to OnMessage, which runs the script
// and then ends the dialog. Checks on live controls therefore belong in the script, because the
// window is gone once Run returns.
class DrivenDialog : public win32::CDlgDailyActions {
public:
    using CDlgDailyActions::CDlgDailyActions;

    INT_PTR Run(std::function<void(DrivenDialog&)> run) {
        script = std::move(run);
        return DoModal(nullptr);
    }

    // SendMessage returns only after the button's handler has finished, so the line after a Click
    // can already check boxes, file and list.
    void Click(int id) { SendMessageA(Item(id), BM_CLICK, 0, 0); }
    // CB_SETCURSEL does not send the parent a CBN_SELCHANGE, so this sets the line without running
    // any selection handler.
    void Choose(int line) { SendMessageA(Item(IDC_DAILY_ACTION), CB_SETCURSEL, static_cast<WPARAM>(line), 0); }
    int Chosen() const { return static_cast<int>(SendMessageA(Item(IDC_DAILY_ACTION), CB_GETCURSEL, 0, 0)); }
    void SetTime(const CivilTime& c) {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(c.year);
        t.wMonth = static_cast<WORD>(c.month);
        t.wDay = static_cast<WORD>(c.day);
        t.wHour = static_cast<WORD>(c.hour);
        t.wMinute = static_cast<WORD>(c.minute);
        t.wSecond = static_cast<WORD>(c.second);
        SendMessageA(Item(IDC_DAILY_TIME), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t));
    }
    void SelectRow(int row) {
        // LVM_SETITEMSTATE takes the row from wParam and changes just the bits named in stateMask;
        // the row's other states stay as they are.
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(Item(IDC_DAILY_LIST), LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // Each row's four cells, tab-joined.
    Strings Rows() const {
        // Read back from the control itself, so a table that changed without the list being
        // refilled makes the comparison fail.
        const HWND list = Item(IDC_DAILY_LIST);
        Strings rows;
        const int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            std::string line;
            for (int column = 0; column < 4; ++column)
                line += (column ? "|" : "") + ListViewCell(list, row, column);
            rows.push_back(line);
        }
        return rows;
    }

    std::function<void(DrivenDialog&)> script;

protected:
    // The base goes first so that the script finds the controls filled. The message is posted, not
    // sent, so it waits until initialisation is over and the loop is running.
    bool OnInitDialog() override {
        const bool focus = CDlgDailyActions::OnInitDialog();
        PostMessageA(Handle(), kRunScript, 0, 0);
        return focus;
    }
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override {
        if (message != kRunScript)
            return CDlgDailyActions::OnMessage(message, wParam, lParam, result);
        // An ASSERT that fails in the script returns from the script alone, so control still comes
        // back here.
        if (script)
            script(*this);
        // Without this the modal loop would go on waiting for a user and the test would hang.
        End(IDCANCEL);
        return true;
    }
};

// The texts of the dialog's controls, whatever their ids.
std::set<std::string> ControlTexts(HWND dialog) {
    // Walks the direct children through their sibling chain. Equal texts fall together in the set,
    // so it answers whether a text is present, not how often.
    std::set<std::string> texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        texts.insert(WindowText(child));
    return texts;
}

struct DailyDialogTest : ::testing::Test, FakeServices {
    DailyDialogTest() : file(settings.GetDailyActionsFilePath(), dateTime) {}

    win32::CDlgDailyActions::Services Services() { return {settings, file, clock, dateTime}; }
    // Writes the raw bytes and loads them into the settings' table, so disk and table agree before
    // a dialog opens. A record is two lines: the time, then the action name, a tab and the
    // comment. The tab stays when the comment is empty, as in "Resume Computer\t".
    void WriteFile(const std::string& bytes) {
        TempFolder::Write(file.Path(), bytes);
        file.LoadDailyActions(settings.DailyActionTable());
    }
    std::string FileText() const { return TempFolder::Read(file.Path()); }

    CDailyActionsFile file;
    // Answers the message boxes in the user's place and records each in seen; a real box would
    // block the script.
    ScriptedBoxes boxes;
};

}  // namespace

TEST_F(DailyDialogTest, OpensWithTheNamesTheTablesRowsAndAnEmptyChoice) {
    WriteFile("10:30:00 PM\r\nShutdown Computer\tnightly\r\n6:00:00 AM\r\nResume Computer\t\r\n");
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        EXPECT_EQ(WindowText(d.Handle()), daily::texts::kTitle);
        EXPECT_TRUE(GetWindowLongPtrA(d.Handle(), GWL_STYLE) & DS_SETFOREGROUND);
        const std::set<std::string> texts = ControlTexts(d.Handle());
        for (const char* text :
             {daily::texts::kCreateGroup, daily::texts::kSelectActionLabel, daily::texts::kDefineTimeLabel,
              daily::texts::kCommentLabel, daily::texts::kAddButton, daily::texts::kViewGroup,
              daily::texts::kDeleteNote, daily::texts::kDeleteButton, daily::texts::kTimeNowLabel})
            EXPECT_TRUE(texts.count(text)) << text;

        // The names in the action-name table's order; none chosen.
        const HWND choice = d.Item(IDC_DAILY_ACTION);
        const Strings names = d.List().ActionNames();
        // The loop below reads names up to index 14, so a different count has to stop the script
        // here.
        ASSERT_EQ(names.size(), 15u);
        EXPECT_EQ(names.front(), "Hibernate Computer");
        ASSERT_EQ(SendMessageA(choice, CB_GETCOUNT, 0, 0), 15);
        for (int i = 0; i < 15; ++i) {
            // CB_GETLBTEXT is given no buffer size, so the array itself must have room for the
            // longest name and its terminator.
            char line[64] = {};
            SendMessageA(choice, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            EXPECT_EQ(line, names[static_cast<std::size_t>(i)]) << i;
        }
        // CB_ERR is what CB_GETCURSEL returns when no line is selected.
        EXPECT_EQ(d.Chosen(), CB_ERR);
        EXPECT_EQ(d.ItemText(IDC_DAILY_COMMENT), "");
        // Empty until the first tick.
        EXPECT_EQ(d.ItemText(IDC_DAILY_TIME_NOW), "");

        const HWND list = d.Item(IDC_DAILY_LIST);
        for (int column = 0; column < 4; ++column) {
            char title[32] = {};
            LVCOLUMNA heading{};
            // The mask asks for text and width: the text is copied into title, up to cchTextMax
            // characters, and the width comes back in cx.
            heading.mask = LVCF_TEXT | LVCF_WIDTH;
            heading.pszText = title;
            heading.cchTextMax = sizeof title;
            ASSERT_TRUE(
                SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&heading)));
            EXPECT_STREQ(title, daily::texts::kColumns[column].title);
            EXPECT_EQ(heading.cx, daily::texts::kColumns[column].width);
        }
        const DWORD extended = static_cast<DWORD>(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
        // Masked to the three styles of interest, so further extended styles do not matter.
        EXPECT_EQ(extended & (LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_INFOTIP),
                  static_cast<DWORD>(LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_INFOTIP));
        EXPECT_TRUE(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        EXPECT_TRUE(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_NORMAL, 0));
        // In the table's order, numbered from 1.
        Strings expected;
        // Built from the table and not from the file's text, so the test does not depend on the
        // order in which the two records are kept.
        for (std::size_t i = 0; i < d.List().Rows().size(); ++i) {
            const DailyAction& row = d.List().Rows()[i];
            expected.push_back(std::to_string(i + 1) + "|" + row.actionName + "|" + row.timeText + "|" + row.comment);
        }
        // Without this, an empty table and an empty list would compare equal and prove nothing.
        EXPECT_EQ(expected.size(), 2u);
        EXPECT_EQ(d.Rows(), expected);

        // The clock's line from the first tick on.
        SendMessageA(d.Handle(), WM_TIMER, win32::CDlgDailyActions::kClockTimer, 0);
        EXPECT_EQ(d.ItemText(IDC_DAILY_TIME_NOW), dateTime.FormatDateTime(clock.Now()));
    });
}

TEST_F(DailyDialogTest, AddAsksForAnActionThenAppendsTheRowAndSavesTheFile) {
    WriteFile("6:00:00 AM\r\nResume Computer\t\r\n");
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        d.Click(IDC_DAILY_ADD);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, daily::texts::kNoActionChosen);
        EXPECT_EQ(boxes.seen[0].title, "Quillmere");
        EXPECT_EQ(boxes.seen[0].owner, d.Handle());
        EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        EXPECT_EQ(GetFocus(), d.Item(IDC_DAILY_ACTION));
        // The refused add must leave the file as it was, byte for byte.
        EXPECT_EQ(FileText(), "6:00:00 AM\r\nResume Computer\t\r\n");

        const Strings names = d.List().ActionNames();
        // Looked up by name because the line number depends on the name table. If the name were
        // missing, the index would lie past the end, CB_SETCURSEL would clear the selection, and
        // the checks after the next click would fail.
        const int shutdown =
            static_cast<int>(std::find(names.begin(), names.end(), "Shutdown Computer") - names.begin());
        d.Choose(shutdown);
        // The picker's date does not count, and the comment is trimmed.
        d.SetTime({2031, 5, 6, 22, 30, 0});
        SetWindowTextA(d.Item(IDC_DAILY_COMMENT), "  nightly  ");
        d.Click(IDC_DAILY_ADD);
        // Still the one box from the first click: a successful add is silent.
        EXPECT_EQ(boxes.seen.size(), 1u);
        // The new record follows the old one, and 22:30 is written on the 12-hour clock as
        // 10:30:00 PM.
        EXPECT_EQ(FileText(), "6:00:00 AM\r\nResume Computer\t\r\n10:30:00 PM\r\nShutdown Computer\tnightly\r\n");
        EXPECT_EQ(d.Rows(), (Strings{"1|Resume Computer|6:00:00 AM|", "2|Shutdown Computer|10:30:00 PM|nightly"}));
        // The check sees it on its next refresh.
        EXPECT_EQ(settings.DailyActionTable().Size(), 2u);
        // Ready for the next one.
        EXPECT_EQ(d.Chosen(), CB_ERR);
        EXPECT_EQ(d.ItemText(IDC_DAILY_COMMENT), "");
        EXPECT_EQ(GetFocus(), d.Item(IDC_DAILY_ACTION));

        // Enter reaches the default button: with nothing chosen, the message again.
        SendMessageA(d.Handle(), WM_COMMAND, MAKEWPARAM(IDC_DAILY_ADD, BN_CLICKED), 0);
        EXPECT_EQ(boxes.seen.size(), 2u);
        EXPECT_TRUE(IsWindow(d.Handle()));
    });
}

TEST_F(DailyDialogTest, AnAddThatCannotBeSavedSaysSoAndKeepsTheChoice) {
    // The file's folder cannot be made: a plain file stands in its place, so there is no
    // file to hold the row either.
    const std::string blocker = settings.GetDailyActionsFilePath() + ".blocker";
    TempFolder::Write(blocker, "");
    CDailyActionsFile blocked(blocker + "\\Quillmere_Daily_Actions.txt", dateTime);
    DrivenDialog dialog({settings, blocked, clock, dateTime});
    dialog.Run([&](DrivenDialog& d) {
        d.Choose(0);
        d.Click(IDC_DAILY_ADD);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text.rfind("The daily actions could not be saved to\n" + blocked.Path(), 0), 0u)
            << boxes.seen[0].text;
        EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        // The list shows what is in effect (nothing), and the choice stays for another try.
        EXPECT_TRUE(d.Rows().empty());
        EXPECT_TRUE(settings.DailyActionTable().Empty());
        EXPECT_EQ(d.Chosen(), 0);
    });
}

TEST_F(DailyDialogTest, DeleteAsksThenSavesAndNumbersTheRowsAfresh) {
    WriteFile(
        "1:00:00 AM\r\nLogOff\tfirst\r\n2:00:00 AM\r\nStandby Computer\tsecond\r\n3:00:00 AM\r\nLogOff (Brute)\t\r\n");
    DrivenDialog dialog(Services());
    dialog.Run([&](DrivenDialog& d) {
        // Later checks compare with these rows as shown, so they hold whatever order the table
        // gives the three records.
        const Strings before = d.Rows();
        ASSERT_EQ(before.size(), 3u);
        d.Click(IDC_DAILY_DELETE);
        // With no row selected there is a notice and no question, so nothing needs an answer yet.
        ASSERT_EQ(boxes.Texts(), Strings{daily::texts::kNoRowSelected});
        EXPECT_EQ(boxes.seen[0].style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));

        // No keeps everything.
        d.SelectRow(0);
        boxes.answers = {IDNO};
        d.Click(IDC_DAILY_DELETE);
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[1].text, daily::texts::kConfirmDelete);
        EXPECT_EQ(boxes.seen[1].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(d.Rows(), before);

        // The row is not selected again. Answering No has to leave the selection in place, or this
        // click would bring the no-row notice and all three rows would remain.
        boxes.answers = {IDYES};
        d.Click(IDC_DAILY_DELETE);
        const Strings after = d.Rows();
        ASSERT_EQ(after.size(), 2u);
        for (std::size_t i = 0; i < after.size(); ++i) {
            // The first two characters are the number and its bar, which holds while there are
            // fewer than ten rows. With the first row gone, new row i must equal old row i + 1 in
            // everything but that number.
            EXPECT_EQ(after[i].substr(0, 2), std::to_string(i + 1) + "|");
            EXPECT_EQ(after[i].substr(2), before[i + 1].substr(2));
        }
        EXPECT_EQ(settings.DailyActionTable().Size(), 2u);
        // The first row's time (its third cell) is gone from the file.
        const std::size_t time = before[0].find('|', 2) + 1;
        // The search for the time begins at index 2 to step over the bar after the number. In
        // "1|LogOff|1:00:00 AM|first" the next bar is at 8, so the time starts at 9 and runs for
        // 10 characters up to the bar at 19.
        const std::string deleted = before[0].substr(time, before[0].find('|', time) - time);
        EXPECT_EQ(FileText().find(deleted + "\r\n"), std::string::npos) << FileText();
        // Guards the check above, which an emptied file would pass as well.
        EXPECT_NE(FileText().find(":00:00 AM\r\n"), std::string::npos) << FileText();
        EXPECT_EQ(GetFocus(), d.Item(IDC_DAILY_LIST));

        // Deleting the rest leaves an empty file.
        for (int i = 0; i < 2; ++i) {
            // The rows move up after each delete, so row 0 is the next one both times.
            d.SelectRow(0);
            boxes.answers = {IDYES};
            d.Click(IDC_DAILY_DELETE);
        }
        EXPECT_TRUE(d.Rows().empty());
        EXPECT_EQ(FileText(), "");
        EXPECT_EQ(settings.DailyActionTable().Size(), 0u);
    });
}

TEST_F(DailyDialogTest, EscapeClosesItAndOkDoesNot) {
    DrivenDialog dialog(Services());
    // Recorded in the script and checked after Run, when the window no longer exists.
    bool openAfterOk = false;
    const INT_PTR result = dialog.Run([&](DrivenDialog& d) {
        // There is no OK button: an IDOK that reaches it changes nothing.
        SendMessageA(d.Handle(), WM_COMMAND, IDOK, 0);
        openAfterOk = d.Handle() != nullptr && IsWindow(d.Handle());
        // The dialog keyboard handling of Windows turns Escape into this command, so sending it
        // takes the same path.
        SendMessageA(d.Handle(), WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(result, IDCANCEL);
    // This test never calls WriteFile, so the file can be opened only if the dialog created it.
    EXPECT_FALSE(std::ifstream(file.Path()).good()) << "closing saved the file";
}
