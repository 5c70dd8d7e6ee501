/*
 * Ties a Win32 dialog to the controller of the daily actions. To its callers the class is a dialog
 * with a resulting list; to the controller it owns it is the IDailyActionsWindow to draw on, a
 * role kept from callers by private inheritance.
 */
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <commctrl.h>

#include "daily/DailyActionsController.h"
#include "daily/DailyActionsList.h"
#include "daily/IDailyActionsWindow.h"
#include "win32/Dialog.h"
#include "win32/WaitCursor.h"

namespace quillmere::win32 {

// The modal dialog in which the user adds, views and deletes the daily actions. It draws
// and reads its controls; what Add and Delete do is core's CDailyActionsController.
class CDlgDailyActions : public CDialog, private IDailyActionsWindow {
public:
    // Everything outlives the dialog.
    using Services = CDailyActionsController::Services;

    // SetTimer, KillTimer and OnTimer must agree on this id, which has to be nonzero.
    static constexpr UINT_PTR kClockTimer = 1;

    explicit CDlgDailyActions(const Services& services);
    ~CDlgDailyActions() override;

    // Refers into controller_, so the list must be used or copied while the dialog still exists.
    const CDailyActionsList& List() const { return controller_.List(); }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void OnTimer(UINT_PTR timerId) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

private:
    // IDailyActionsWindow
    void ShowActionNames(const std::vector<std::string>& names) override;
    void ShowRows(const std::vector<RowCells>& rows) override;
    std::optional<std::size_t> ChosenAction() const override;
    void ClearChosenAction() override;
    Moment PickedTime() const override;
    void SetPickedTime(const Moment& time) override;
    std::string Comment() const override;
    void SetComment(const std::string& text) override;
    std::optional<std::size_t> SelectedRow() const override;
    void ShowTimeNow(const std::string& text) override;
    void Focus(Field field) override;
    void Tell(const std::string& text, Notice notice) override;
    bool Confirm(const std::string& text) override;
    void SetBusy(bool busy) override;

    void CreateColumns();
    int Ask(const std::string& text, UINT style);

    CDailyActionsController controller_;
    // Holds a value while the wait cursor is wanted; SetBusy fills and empties it.
    std::optional<CWaitCursor> busy_;
    // Made in CreateColumns and destroyed by the destructor, not by the list view.
    HIMAGELIST largeImages_ = nullptr;
    HIMAGELIST smallImages_ = nullptr;
};

}  // namespace quillmere::win32
