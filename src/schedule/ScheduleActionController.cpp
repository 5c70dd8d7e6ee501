#include "schedule/ScheduleActionController.h"

#include "system/IClock.h"

namespace quillmere {

CScheduleActionController::CScheduleActionController(IScheduleActionDialog& dialog, CAppSettings& settings,
                                                     const IClock& clock)
    : dialog_(dialog), settings_(settings), clock_(clock) {}

const EditOpening& CScheduleActionController::EditEntry(const ScheduledAction& entry) {
    editing_ = true;
    opening_ = OpenEdit(entry, clock_.Now());
    return opening_;
}

std::optional<int> CScheduleActionController::ReadDelay(IScheduleActionDialog::DelayBox box, int high) {
    const IntegerField read = ReadIntegerField(dialog_.DelayText(box), 0, high);
    if (read.value)
        return read.value;
    dialog_.ShowRefusal(read.message);
    dialog_.FocusDelay(box);
    return std::nullopt;
}

bool CScheduleActionController::Confirm() {
    ScheduleChoice choice;
    choice.kind = dialog_.CheckedKind();
    // The delay boxes count only for After; a box left disabled under another kind holds
    // nothing the entry uses.
    if (choice.kind == TimingKind::After) {
        const std::optional<int> hours = ReadDelay(IScheduleActionDialog::DelayBox::Hours, kMaxHours);
        if (!hours)
            return false;
        const std::optional<int> minutes = ReadDelay(IScheduleActionDialog::DelayBox::Minutes, kMaxMinutes);
        if (!minutes)
            return false;
        choice.hours = *hours;
        choice.minutes = *minutes;
        // An After edit keeps the seconds of the entry's remaining time.
        choice.seconds = editing_ ? opening_.carriedSeconds : 0;
    }
    dialog_.ReadChoice(choice);

    const Moment now = clock_.Now();
    const ChoiceOutcome outcome = ConfirmChoice(choice, now, settings_);
    if (outcome.problem != ChoiceProblem::None) {
        dialog_.ShowRefusal(ChoiceMessage(outcome.problem));
        if (outcome.problem == ChoiceProblem::NoAction)
            dialog_.FocusActionList();
        return false;
    }
    entries_ = outcome.entries;
    if (editing_) {
        keepsTime_ = KeepsFormerTime(entries_, opening_.start, now);
        edited_ = EditedEntry(entries_, now, opening_.start);
        replacement_ = EditReplacement(entries_, opening_.start, now);
    }
    return true;
}

}  // namespace quillmere
