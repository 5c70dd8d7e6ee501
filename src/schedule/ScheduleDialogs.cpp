#include "schedule/ScheduleDialogs.h"

#include "schedule/DlgScheduleAction.h"
#include "system/IClock.h"

namespace quillmere {
CSchedulerView::Dialogs MakeScheduleDialogs(CAppSettings& settings, const IClock& clock, const IDateTimeText& dateTime,
                                            ISoundPlayer& sound) {
    CSchedulerView::Dialogs dialogs;
    dialogs.add = [&settings, &clock, &dateTime, &sound](
                      QWidget* parent, const CStringTable& names) -> std::optional<std::vector<ScheduleEntryRequest>> {
        CDlgScheduleAction dialog({settings, clock, dateTime, sound, names}, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return EntryRequests(dialog.Entries());
    };
    dialogs.edit = [&settings, &clock, &dateTime, &sound](
                       QWidget* parent, const CStringTable& names,
                       const ScheduledAction& entry) -> std::optional<ScheduleEntryRequest> {
        CDlgScheduleAction dialog({settings, clock, dateTime, sound, names}, parent);
        dialog.EditEntry(entry);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Replacement();
    };
    return dialogs;
}

}  // namespace quillmere
