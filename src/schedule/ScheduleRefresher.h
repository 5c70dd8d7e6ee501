#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Moment.h"
#include "engine/ActionCode.h"

namespace quillmere {

class CAppSettings;
class IClock;
class IDateTimeText;
class IScheduleRows;
class ISoundPlayer;

// The once-a-second walk through the schedule: writes each enabled entry's time
// remaining and fires, in row order, every entry whose time has come. Firing plays the
// schedule's sound, runs the action and then removes the row, whether the action went
// ahead or was cancelled.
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

    bool IsBusy() const { return busy_; }

    // The rows are going away: from now on refreshes run the daily check and nothing
    // else, and a walk waiting on an action leaves the rows alone when it returns.
    void Detach();

private:
    class BusyScope;

    std::optional<Moment> ExecutionTime(int row);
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

    // The parsed time text of each row, kept while the row's cell 1 still shows the same
    // text, so the walk reads every row's cell 1 but converts it only when it changes.
    struct CachedTime {
        bool parsed = false;
        std::string text;
        std::optional<Moment> moment;
    };
    std::vector<CachedTime> cache_;
    std::string remaining_;

    // Expires when the refresher is destroyed; a walk holds a weak reference across calls
    // out of the refresher.
    std::shared_ptr<int> life_;
};

}  // namespace quillmere
