#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Moment.h"
#include "engine/ActionCode.h"

namespace quillmere {

class CAppSettings;
class IClock;
class IDateTimeText;
class IScheduleRows;
class ISoundPlayer;

// The once-a-second refresh of the schedule: fires, in row order, every enabled entry
// whose time has come, and writes the time remaining of the enabled entries that are on
// screen. Firing plays the schedule's sound, runs the action and then removes the row,
// whether the action went ahead or was cancelled.
//
// Its cost follows what is due and what is visible, not the number of rows: it keeps each
// row's parsed time and an index of the enabled rows by time, and reads the rows again only
// after they changed (IScheduleRows::Revision).
//
// Running an action can take long (its confirmation countdown runs a nested event loop
// that keeps calling RefreshSchedule): the busy flag keeps those nested refreshes to the
// daily check, so no second entry fires meanwhile. The program may also end inside that
// loop; when the refresher is destroyed or detached while an action runs, the walk ends
// as soon as the action returns without touching the rows again.
class CScheduleRefresher {
public:
    using RunActionFunction = std::function<void(ActionCode)>;
    using Hook = std::function<void()>;

    // The references outlive the refresher, or the rows at least until Detach.
    CScheduleRefresher(IScheduleRows& rows, const IClock& clock, const IDateTimeText& dateTime,
                       const CAppSettings& settings, ISoundPlayer& sound, RunActionFunction runAction);
    ~CScheduleRefresher();
    CScheduleRefresher(const CScheduleRefresher&) = delete;
    CScheduleRefresher& operator=(const CScheduleRefresher&) = delete;

    // The daily actions' check, run first on every refresh, busy or not.
    void SetDailyCheck(Hook check) { dailyCheck_ = std::move(check); }
    // Called after each fired row has been removed; the view saves the schedule there.
    void SetRowRemovedHook(Hook hook) { rowRemoved_ = std::move(hook); }

    void RefreshSchedule();
    // Writes the visible rows' times remaining as of now and fires nothing: for rows that
    // have just come into view.
    void RefreshTexts();
    // The earliest time an enabled entry falls due (it may have passed while an action
    // ran); none when no entry is waiting, or after Detach.
    std::optional<Moment> NextDue();

    // A row's time text and the moment it stands for, as the row was made from it: the
    // next reading of the rows takes that moment instead of reading the text again (a
    // schedule just loaded is then read once, not twice).
    void NoteTime(const std::string& text, const Moment& at);

    bool IsBusy() const { return busy_; }

    // The rows are going away: from now on refreshes run the daily check and nothing
    // else, and a walk waiting on an action leaves the rows alone when it returns.
    void Detach();

private:
    class BusyScope;

    // What the refresher knows of one row.
    struct Entry {
        bool enabled = false;
        std::string text;  // cell 1 as last read
        std::optional<Moment> moment;
    };

    // Reads the rows again when they changed since they were last read.
    void Sync();
    void Rebuild();
    bool Indexed(const Entry& entry) const;
    // The lowest row at or after `from` whose entry is due at `now`; -1 when none is.
    int NextDueRow(const Moment& now, int from) const;
    // Forgets a row the refresher removed itself.
    void Forget(int row);
    void WriteTexts(const Moment& now);
    void PlaySound();
    // The fired entry's row after its action: normally still at its place.
    int FindFiredRow(int at, ActionCode code, const std::string& text) const;

    IScheduleRows& rows_;
    const IClock& clock_;
    const IDateTimeText& dateTime_;
    const CAppSettings& settings_;
    ISoundPlayer& sound_;
    RunActionFunction runAction_;
    Hook dailyCheck_;
    Hook rowRemoved_;
    bool busy_ = false;
    bool detached_ = false;

    std::vector<Entry> entries_;
    // The rows with an enabled entry and a time, earliest first (ties in row order).
    std::vector<int> byTime_;
    bool synced_ = false;
    std::uint64_t revision_ = 0;
    std::string remaining_;
    // Noted times, until the next reading of the rows.
    std::unordered_map<std::string, Moment> noted_;

    // Expires when the refresher is destroyed; a walk holds a weak reference across calls
    // out of the refresher.
    std::shared_ptr<int> life_;
};

}  // namespace quillmere
