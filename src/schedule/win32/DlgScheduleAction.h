#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "schedule/IScheduleActionDialog.h"
#include "schedule/ScheduleActionController.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleDialogServices.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"
#include "win32/Dialog.h"

namespace quillmere::win32 {

// The modal dialog that makes a scheduled action or changes one, from its template. It
// moves values between its controls and CScheduleActionController, which checks them,
// gives the messages and stores the remembered choices; the view turns the result into
// rows.
//
// Adding:  if (dialog.DoModal(owner) == IDOK) AddEntries(list, dialog.Entries());
// Editing: dialog.EditEntry(list.ReadRecord(row)); on IDOK the row gives way to
//          dialog.Replacement().
class CDlgScheduleAction : public CDialog, private IScheduleActionDialog {
public:
    // What the dialog works with; everything outlives it.
    using Services = ScheduleDialogServices;

    static constexpr UINT_PTR kClockTimer = 1;

    explicit CDlgScheduleAction(const Services& services);

    // Before DoModal: opens on an existing entry.
    void EditEntry(const ScheduledAction& entry);
    bool IsEditing() const { return controller_.IsEditing(); }

    // After IDOK.
    bool Accepted() const { return accepted_; }
    const ScheduleEntries& Entries() const { return controller_.Entries(); }
    const ScheduleEntryRequest& Replacement() const { return controller_.Replacement(); }

protected:
    bool OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    void OnTimer(UINT_PTR timerId) override;
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, INT_PTR* result) override;

    // A refused choice: a box with the application title and the information icon.
    void ShowMessage(const std::string& text);
    // The file-open dialog for a .wav, opened in the folder; none when cancelled.
    virtual std::optional<std::string> ChooseSoundFile(const std::string& folder);

private:
    // IScheduleActionDialog
    TimingKind CheckedKind() const override;
    std::string DelayText(DelayBox box) const override;
    void ReadChoice(ScheduleChoice& choice) const override;
    void ShowRefusal(const std::string& text) override { ShowMessage(text); }
    void FocusDelay(DelayBox box) override;
    void FocusActionList() override;

    void SetTimingKind(TimingKind kind);
    void ApplyEnablingRules();
    void SelectListLine(int position);
    int SelectedLine() const;
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);
    void OnOk();
    void OnBrowse();
    void OnPlay();

    const Services services_;

    std::optional<ActionCode> editedCode_;
    CScheduleActionController controller_;
    bool accepted_ = false;
};

}  // namespace quillmere::win32
