#pragma once

namespace quillmere {

class CAppSettings;
class CStringTable;
class IClock;
class IDateTimeText;
class ISoundPlayer;

// What the add/edit dialog works with, in both guis; everything outlives the dialog.
struct ScheduleDialogServices {
    CAppSettings& settings;
    const IClock& clock;
    const IDateTimeText& dateTime;
    ISoundPlayer& sound;
    // The schedule's names by decimal code (CScheduleList::Names()); the action list shows
    // them in the table's order.
    const CStringTable& names;
};

}  // namespace quillmere
