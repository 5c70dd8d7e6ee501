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
#include "schedule/IScheduleWindow.h"
#include "schedule/ScheduleController.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"
#include "schedule/win32/ListViewRows.h"

namespace quillmere {
class CCommandRouter;
}  // namespace quillmere

namespace quillmere::win32 {

// The main window's client on Windows: the list of scheduled actions in a report list
// view. What its commands do, and when "Actions.txt" is read (when the window is created)
// and written, is CScheduleController's; the view draws, asks and tells for it. While the
// rows are not saved a line above them says so.
class CSchedulerView : private IScheduleWindow {
public:
    using RunActionFunction = CScheduleController::RunActionFunction;
    // The references outlive the view.
    using Services = CScheduleController::Services;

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
    ~CSchedulerView() override;
    CSchedulerView(const CSchedulerView&) = delete;
    CSchedulerView& operator=(const CSchedulerView&) = delete;

    // Creates the view's window as a child of the frame, which sizes it to its client area.
    bool Create(HWND parent);
    HWND Handle() const { return window_; }
    // Installs the schedule's commands (New, Edit, Delete, Delete all, the display styles,
    // the Time Remaining column, Refresh) with their update rules.
    void RegisterCommands(CCommandRouter& commands);
    // The daily actions' check, run first on every refresh.
    void SetDailyCheck(std::function<void()> check) { controller_.SetDailyCheck(std::move(check)); }
    // The frame's clock runs this.
    void RefreshSchedule() { controller_.RefreshSchedule(); }
    // The times remaining of the rows in view as of now, firing nothing: for rows that
    // have just come into view.
    void RefreshTexts() { controller_.RefreshTexts(); }
    // When the next entry falls due; none when none waits.
    std::optional<Moment> NextDue() { return controller_.NextDue(); }
    // Replaces the file with the rows; false when it could not be written.
    bool SaveSchedule() { return controller_.SaveSchedule(); }
    // The save when the user ends the program, while a box can still be answered, and the
    // save as the program ends (the frame's last closing step).
    bool SaveBeforeExit() { return controller_.SaveBeforeExit(); }
    bool SaveAtEnd() { return controller_.SaveAtEnd(); }

    // The list control inside the view's window, and the rows it shows.
    HWND ListHandle() const { return rows_.Handle(); }
    const IScheduleRows& Rows() const { return rows_; }
    // The line above the list that says its rows are not saved; hidden while they are.
    HWND UnsavedNoticeHandle() const { return unsavedNotice_; }
    // CDlgScheduleAction unless replaced.
    void SetDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The commands.
    void NewAction() { controller_.NewAction(); }
    void EditAction() { controller_.EditAction(); }
    void DeleteAction() { controller_.DeleteAction(); }
    void DeleteAllActions() { controller_.DeleteAllActions(); }
    void ChooseDisplayStyle(int style) { controller_.ChooseDisplayStyle(style); }
    void ToggleTimeRemaining() { controller_.ToggleTimeRemaining(); }

    int DisplayStyle() const { return controller_.DisplayStyle(); }
    bool HasSelection() const { return controller_.HasSelection(); }
    int RowCount() const { return controller_.RowCount(); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateList();
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
    // The list scrolled, grew or changed its style: rows that came into view get their
    // times remaining at once.
    void OnRowsInViewMoved();
    // IScheduleWindow
    std::optional<std::vector<ScheduleEntryRequest>> RunAddDialog(const CStringTable& names) override;
    std::optional<ScheduleEntryRequest> RunEditDialog(const CStringTable& names, const ScheduledAction& entry) override;
    // A box of the view's own: nothing reaches the action log.
    bool AskYesNo(const std::string& question) override;
    // Shown once the message loop runs, never from inside a refresh or a command.
    void PostWarning(const std::string& text) override;
    void TellBeforeExit(const std::string& text) override;
    void ShowUnsavedNotice(const std::string& text) override;
    void ShowRow(int row) override;
    void ShowDisplayStyle(int style) override;
    void ShowTimeRemaining(bool shown) override;
    bool Ending() const override { return destroying_; }

    bool NoticeShown() const;
    // The notice, when shown, across the top; the list below it.
    void Layout();
    void ShowPendingWarnings();
    // The window is going: the rows are saved while the list still holds them.
    void OnDestroy();

    CListViewRows rows_;
    CScheduleController controller_;
    Dialogs dialogs_;
    HWND window_ = nullptr;
    HWND unsavedNotice_ = nullptr;
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
    // The rows in view when the list last moved.
    IScheduleRows::RowSpan rowsInView_;
    bool destroying_ = false;
    std::deque<std::string> warnings_;
    // Expires with the view; the router's handlers may outlive it.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quillmere::win32
