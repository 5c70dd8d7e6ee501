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
                       const ScheduleEditRequest& request) -> std::optional<ScheduleEntryRequest> {
        ScheduledAction entry;
        entry.code = request.code;
        entry.enabled = request.timing != TimingKind::None;
        if (entry.enabled) {
            // The row's own time; rebuilt from its remaining time, it could be a second off.
            const std::int64_t span = std::int64_t{request.days} * 86400 + std::int64_t{request.hours} * 3600 +
                                      std::int64_t{request.minutes} * 60 + request.seconds;
            entry.executeAt = request.executeAt ? *request.executeAt : clock.Now().AddSeconds(span);
        }
        CDlgScheduleAction dialog({settings, clock, dateTime, sound, names}, parent);
        dialog.EditEntry(entry);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Replacement();
    };
    return dialogs;
}

}  // namespace quillmere
