#pragma once

#include <optional>

#include "schedule/IScheduleActionDialog.h"
#include "schedule/ScheduleChoice.h"
#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"

namespace quillmere {

class CAppSettings;
class IClock;

// What the add/edit dialog does, for both guis: how it opens on an entry, what OK checks
// (the delay boxes, then ConfirmChoice with the settings it stores), and what it gives
// back: the entries to add, or for an edit the entry that replaces the row.
class CScheduleActionController {
public:
    // The hours and minutes boxes of After take 0 to these.
    static constexpr int kMaxHours = 23;
    static constexpr int kMaxMinutes = 59;

    // Everything outlives the controller.
    CScheduleActionController(IScheduleActionDialog& dialog, CAppSettings& settings, const IClock& clock);

    // Opens on an existing entry: how the dialog shows it as of now.
    const EditOpening& EditEntry(const ScheduledAction& entry);
    bool IsEditing() const { return editing_; }
    const EditOpening& Opening() const { return opening_; }

    // OK: true when the choice holds and the dialog closes with what it gives back;
    // false when it was refused, told, and the dialog stays open.
    bool Confirm();

    const ScheduleEntries& Entries() const { return entries_; }
    // Editing: what the view puts in the edited entry's place.
    const ScheduleEntryRequest& Replacement() const { return replacement_; }
    // Editing: the entry as it then stands, and whether it kept its former time.
    const ScheduledAction& EditedRecord() const { return edited_; }
    bool KeepsEntryTime() const { return keepsTime_; }

private:
    // Reads an hours or minutes box; tells the refusal and puts the focus there on failure.
    std::optional<int> ReadDelay(IScheduleActionDialog::DelayBox box, int high);

    IScheduleActionDialog& dialog_;
    CAppSettings& settings_;
    const IClock& clock_;
    bool editing_ = false;
    EditOpening opening_;
    ScheduleEntries entries_;
    ScheduleEntryRequest replacement_;
    ScheduledAction edited_;
    bool keepsTime_ = false;
};

}  // namespace quillmere
