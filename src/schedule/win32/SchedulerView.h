#pragma once

#include <windows.h>

#include <commctrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ActionCode.h"
#include "engine/ActionLog.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleSaveState.h"
#include "schedule/ScheduledAction.h"
#include "schedule/win32/ListViewRows.h"

namespace quillmere {
class CAppSettings;
class CCommandRouter;
class CScheduleRefresher;
class IClock;
class IDateTimeText;
class IFileSystem;
class ISoundPlayer;
}  // namespace quillmere

namespace quillmere::win32 {

// The main window's client on Windows: the list of scheduled actions in a report list
// view, with the schedule's commands. It loads "Actions.txt" when it is created and
// writes it after every change of the rows and when the program ends. While the rows
// are not saved (a save failed and none has succeeded since) a line above them says so;
// what the user is told besides is CScheduleSaveState's.
class CSchedulerView {
public:
    using RunActionFunction = std::function<void(ActionCode)>;
    // The references outlive the view.
    struct Services {
        const IClock& clock;
        const IDateTimeText& dateTime;
        CAppSettings& settings;
        ISoundPlayer& sound;
        // The platform's file operations; none means the standard ones.
        const IFileSystem* files = nullptr;
    };

    // The add/edit dialog, run modally: for New the entries to add on OK (a date range
    // may give none), for Edit the entry that replaces the row (the row's own when nothing
    // was changed, and the row then stays as it is); nothing on Cancel.
    using AddDialogFunction =
        std::function<std::optional<std::vector<ScheduleEntryRequest>>(HWND owner, const CStringTable& names)>;
    using EditDialogFunction = std::function<std::optional<ScheduleEntryRequest>(HWND owner, const CStringTable& names,
                                                                                 const ScheduledAction& entry)>;
    struct Dialogs {
        AddDialogFunction add;
        EditDialogFunction edit;
    };

    CSchedulerView(const Services& services, RunActionFunction runAction);
    ~CSchedulerView();
    CSchedulerView(const CSchedulerView&) = delete;
    CSchedulerView& operator=(const CSchedulerView&) = delete;

    // Creates the view's window as a child of the frame, which sizes it to its client area.
    bool Create(HWND parent);
    HWND Handle() const { return window_; }
    // Installs the schedule's commands (New, Edit, Delete, Delete all, the display styles,
    // the Time Remaining column, Refresh) with their update rules.
    void RegisterCommands(CCommandRouter& commands);
    // The daily actions' check, run first on every refresh.
    void SetDailyCheck(std::function<void()> check);
    // The frame's clock runs this.
    void RefreshSchedule();
    // The times remaining of the rows in view as of now, firing nothing: for rows that
    // have just come into view.
    void RefreshTexts();
    // When the next entry falls due; none when none waits.
    std::optional<Moment> NextDue();
    // Replaces the file with the rows; false when it could not be written.
    bool SaveSchedule();
    // The save when the user ends the program, while a box can still be answered, and the
    // save as the program ends (the frame's last closing step).
    bool SaveBeforeExit();
    bool SaveAtEnd();

    // The list control inside the view's window, and the rows it shows.
    HWND ListHandle() const { return rows_.Handle(); }
    const IScheduleRows& Rows() const { return rows_; }
    // The line above the list that says its rows are not saved; hidden while they are.
    HWND UnsavedNoticeHandle() const { return unsavedNotice_; }
    // CDlgScheduleAction unless replaced.
    void SetDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The commands.
    void NewAction();
    void EditAction();
    void DeleteAction();
    void DeleteAllActions();
    void ChooseDisplayStyle(int style);
    void ToggleTimeRemaining();

    int DisplayStyle() const { return style_; }
    bool HasSelection() const { return rows_.Selected() >= 0; }
    int RowCount() const { return rows_.Count(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateList();
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
    // The list scrolled, grew or changed its style: rows that came into view get their
    // times remaining at once.
    void OnRowsInViewMoved();
    void ApplyDisplayStyle(int style);
    void ApplyTimeRemainingWidth();
    void ShowRow(int row);
    bool AskYesNo(const char* question);
    void ReportLoad(const ScheduleLoadResult& load);
    bool Save(SaveMoment when);
    void Tell(const CScheduleSaveState::Notice& notice, SaveMoment when);
    void UpdateUnsavedNotice();
    bool NoticeShown() const;
    // The notice, when shown, across the top; the list below it.
    void Layout();
    // Shown once the message loop runs, never from inside a refresh or a command.
    void PostWarning(const std::string& text);
    void ShowPendingWarnings();
    // The window is going: the rows are saved while the list still holds them.
    void OnDestroy();

    Services services_;
    RunActionFunction runAction_;
    CListViewRows rows_;
    CActionLog log_;
    CScheduleList list_;
    CScheduleFile file_;
    CScheduleSaveState saveState_;
    std::unique_ptr<CScheduleRefresher> refresher_;
    Dialogs dialogs_;
    HWND window_ = nullptr;
    HWND unsavedNotice_ = nullptr;
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    int style_ = 0;
    // The rows in view when the list last moved.
    IScheduleRows::RowSpan rowsInView_;
    bool loaded_ = false;
    bool lastSaveOk_ = true;
    bool destroying_ = false;
    std::deque<std::string> warnings_;
    // Expires with the view; the router's handlers may outlive it.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quillmere::win32
