#pragma once

#include "schedule/SchedulerView.h"

namespace quillmere {

class CAppSettings;
class IClock;
class IDateTimeText;
class ISoundPlayer;

// The view's add and edit functions, each running CDlgScheduleAction modally with these
// collaborators and the names the view hands it. The references outlive the functions.
CSchedulerView::Dialogs MakeScheduleDialogs(CAppSettings& settings, const IClock& clock, const IDateTimeText& dateTime,
                                            ISoundPlayer& sound);

}  // namespace quillmere
