#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "daily/DailyActionsList.h"
#include "daily/IDailyActionsWindow.h"

namespace quillmere {

class CAppSettings;
class CDailyActionsFile;
class CDailyCheck;
class IClock;
class IDateTimeText;

// What the daily actions dialog does, for both programs: it fills the dialog, answers Add
// and Delete (every change saved at once, the daily action table reloaded from the file and
// the wake timers following it), says what is refused and why, and keeps the "Time Now"
// line on the clock. The dialog has no OK or Cancel: Enter adds, Esc and the close box close.
class CDailyActionsController {
public:
    // Everything outlives the controller.
    struct Services {
        CAppSettings& settings;
        CDailyActionsFile& file;
        const IClock& clock;
        const IDateTimeText& dateTime;
        // Follows every change at once; none while the program runs no daily check.
        CDailyCheck* check = nullptr;
    };

    // The "Time Now" line stays empty for the first tick's wait, then follows the clock.
    static constexpr int kFirstTickMs = 1000;

    CDailyActionsController(IDailyActionsWindow& window, const Services& services);

    // Fills the dialog as it opens: the names with none chosen, the table's rows, the
    // picker at the time it is now, the focus on the drop-down.
    void Open();
    void OnAdd();
    void OnDelete();
    // Shows the time now; the milliseconds until the next tick, just after the next second.
    int OnTick();

    const CDailyActionsList& List() const { return list_; }

private:
    void ShowRows();
    void StartAfresh();
    // After a save that failed: the list as the table now holds it, and the file's reason.
    void ReportSave(const std::error_code& saved);

    IDailyActionsWindow& window_;
    const IClock& clock_;
    const IDateTimeText& dateTime_;
    CDailyActionsList list_;
    // The drop-down's names, in its order.
    std::vector<std::string> names_;
};

}  // namespace quillmere
