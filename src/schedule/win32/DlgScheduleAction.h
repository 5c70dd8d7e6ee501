#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"
#include "win32/Dialog.h"

namespace quillmere {
class CAppSettings;
class CStringTable;
class IClock;
class IDateTimeText;
class ISoundPlayer;
}  // namespace quillmere

namespace quillmere::win32 {

// The modal dialog that makes a scheduled action or changes one, from its template. It
// moves values between its controls and core's ScheduleChoice, which checks them, gives
// the messages and stores the remembered choices; the view turns the result into rows.
//
// Adding:  if (dialog.DoModal(owner) == IDOK) AddEntries(list, dialog.Entries());
// Editing: dialog.EditEntry(list.ReadRecord(row)); on IDOK the row gives way to
//          dialog.Replacement().
class CDlgScheduleAction : public CDialog {
public:
    // Everything outlives the dialog.
    struct Services {
        CAppSettings& settings;
        const IClock& clock;
        const IDateTimeText& dateTime;
        ISoundPlayer& sound;
        // The schedule's names by decimal code, listed in the table's order.
        const CStringTable& names;
    };

    static constexpr UINT_PTR kClockTimer = 1;

    explicit CDlgScheduleAction(const Services& services);

    // Before DoModal: opens on an existing entry.
    void EditEntry(const ScheduledAction& entry);
    bool IsEditing() const { return editing_; }

    // After IDOK.
    bool Accepted() const { return accepted_; }
    const ScheduleEntries& Entries() const { return entries_; }
    const ScheduleEntryRequest& Replacement() const { return replacement_; }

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
    TimingKind CheckedKind() const;
    void SetTimingKind(TimingKind kind);
    void ApplyEnablingRules();
    void SelectListLine(int position);
    int SelectedLine() const;
    bool Checked(int id) const;
    void SetChecked(int id, bool checked);
    // Reads an hours or minutes box; shows the refusal and puts the focus there on failure.
    std::optional<int> ReadDelayField(int id, int low, int high);
    void OnOk();
    void OnBrowse();
    void OnPlay();

    CAppSettings& settings_;
    const IClock& clock_;
    const IDateTimeText& dateTime_;
    ISoundPlayer& sound_;
    const CStringTable& names_;

    bool editing_ = false;
    std::optional<ActionCode> editedCode_;
    EditOpening opening_;
    bool accepted_ = false;
    ScheduleEntries entries_;
    ScheduleEntryRequest replacement_;
};

}  // namespace quillmere::win32
