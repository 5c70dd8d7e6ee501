#pragma once

#include <optional>
#include <string>
#include <vector>

#include "schedule/ScheduleEntryRequest.h"
#include "schedule/ScheduledAction.h"

namespace quillmere {

class CStringTable;

// What the schedule controller asks of the window that shows the schedule: each gui's
// schedule view draws, asks and tells through it; the rows themselves are IScheduleRows.
// The modal calls may return after the window, and the controller with it, have gone.
class IScheduleWindow {
public:
    virtual ~IScheduleWindow() = default;

    // The add/edit dialog, run modally: for New the entries to add on OK (a date range may
    // give none); for Edit, opened on the row's record, the entry that replaces the row
    // (the row's own when nothing was changed). Nothing on Cancel.
    virtual std::optional<std::vector<ScheduleEntryRequest>> RunAddDialog(const CStringTable& names) = 0;
    virtual std::optional<ScheduleEntryRequest> RunEditDialog(const CStringTable& names,
                                                              const ScheduledAction& entry) = 0;
    // The Yes/No question of Delete and Delete all, in a box of the window's own, so that
    // nothing reaches the action log. True for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;

    // A file problem, shown once the message loop runs, never from inside a refresh or a
    // command; the clock and the program's end go on while it is open.
    virtual void PostWarning(const std::string& text) = 0;
    // The failed save when the user ends the program: a box the program waits for.
    virtual void TellBeforeExit(const std::string& text) = 0;
    // The line above the rows while they are not saved; empty hides it.
    virtual void ShowUnsavedNotice(const std::string& text) = 0;

    virtual void ShowRow(int row) = 0;
    virtual void ShowDisplayStyle(int style) = 0;
    virtual void ShowTimeRemaining(bool shown) = 0;

    // The program is ending: a save is the end's, and no box waits for anyone.
    virtual bool Ending() const = 0;
};

}  // namespace quillmere
