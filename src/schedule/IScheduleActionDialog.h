#pragma once

#include <string>

#include "schedule/TimingKind.h"

namespace quillmere {

struct ScheduleChoice;

// What CScheduleActionController asks of the add/edit dialog when the user presses OK:
// each gui's CDlgScheduleAction reads its controls and shows refusals through it.
class IScheduleActionDialog {
public:
    enum class DelayBox { Hours, Minutes };

    virtual ~IScheduleActionDialog() = default;

    virtual TimingKind CheckedKind() const = 0;
    virtual std::string DelayText(DelayBox box) const = 0;
    // The rest of what the user chose: the action line, the dates and times, the skipped
    // days and the sound.
    virtual void ReadChoice(ScheduleChoice& choice) const = 0;
    // A refused choice, in a box with the application title and the information icon.
    virtual void ShowRefusal(const std::string& text) = 0;
    // Where the user corrects a refusal: a box with its text selected, or the action list.
    virtual void FocusDelay(DelayBox box) = 0;
    virtual void FocusActionList() = 0;
};

}  // namespace quillmere
