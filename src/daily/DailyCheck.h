#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "base/Moment.h"
#include "system/IWakeTimers.h"

namespace quillmere {

class CAppEngine;
class CAppSettings;
class IClock;
class IDateTimeText;

// What the daily check needs of the system. The references outlive the check.
struct DailyCheckServices {
    const IClock& clock;
    const IDateTimeText& dateTime;
    CAppSettings& settings;
    // Shows a warning in the application's own message box (title, OK, warning icon,
    // owned by the main window); writes no log line. May run a nested message loop.
    std::function<void(const std::string& body)> showWarning;
};

// The daily actions' check on every refresh: fires the entry whose time of day has come
// and keeps the wake timers of the "Resume Computer" entries armed for today and tomorrow.
// The wake timers follow the list: those of a time no longer listed are cancelled.
//
// An entry fires once for each occurrence of its time, however many refreshes fall in
// its second (or its minute, under a time format without seconds). A refresh that comes
// late still fires what fell due since the previous refresh, when the gap is short; after
// a long gap (the computer slept) a missed entry is not run late. A daylight-saving change
// that moves the local time forward while the real time runs on is no gap: the times it
// skips come due at the change. A refresh counts as late against the moment the program
// planned it for (PlanNextCheck), so a program that sleeps until its next due time keeps
// the same rules as one that checks every second.
class CDailyCheck {
public:
    // Longer gaps between two refreshes are taken as a sleep, not a late tick.
    static constexpr std::int64_t kCatchUpSeconds = 60;
    // The largest step of a zone's offset that is caught up as well.
    static constexpr std::int64_t kMaxZoneShiftSeconds = 2 * 3600;

    CDailyCheck(CAppEngine& engine, DailyCheckServices services);

    // The result of the action it fired, else 0.
    int CheckDailyActions();
    // Logs the name and runs its action through the engine; 1 when the name was known.
    int ExecuteDailyAction(const std::string& actionName);
    // Arms the next two occurrences of the time that are not armed yet; 0 when resume
    // arming cannot work for this run.
    int ArmDailyResume(const std::string& timeText);
    // The daily list changed: the wake timers of resume times no longer listed are
    // cancelled and those of new ones armed, at once. Resume arming that stopped for the
    // run starts again once the resume entries are not those it stopped on.
    void FollowDailyList();

    // The next local second (whole seconds, as Moment::WholeSeconds) after `now` at which a
    // check can fire something: the next occurrence of an entry's time, or the next second
    // when the last check left seconds to answer for again. None without entries.
    std::optional<std::int64_t> NextDueSecond(std::int64_t now) const;
    // The local second the next check is planned for.
    void PlanNextCheck(std::int64_t second) { plannedCheck_ = second; }

    // Set at construction; cleared by the first failure of arming as a whole, until the
    // resume entries change.
    bool ResumeArming() const { return resumeArming_; }
    // The date-time texts of the wake times armed and not cancelled.
    std::set<std::string> ArmedWakeTimes() const;

private:
    // An armed occurrence: its timer, and its time of day (seconds since midnight).
    struct ArmedWake {
        IWakeTimers::TimerId timer;
        std::int64_t timeOfDay;
    };

    std::optional<Moment> ReadTimeOfDay(const std::string& timeText) const;
    // The time texts of the "Resume Computer" entries.
    std::set<std::string> ResumeTimeTexts() const;
    void ArmResume(const std::string& timeText);
    // Cancels the armed occurrences of the times of day that no resume entry holds.
    void CancelUnlisted();

    CAppEngine& engine_;
    DailyCheckServices services_;
    bool resumeArming_ = true;
    // The resume entries when arming stopped.
    std::set<std::string> stoppedOn_;
    // While arming shows a box, nested refreshes leave the resume entries alone.
    bool arming_ = false;
    // By the date-time text of the occurrence.
    std::map<std::string, ArmedWake> armed_;
    // Occurrences whose arming failed and was reported, with their times of day: retried
    // quietly.
    std::map<std::string, std::int64_t> reportedArmFailures_;
    // The last local second answered for, and the real time (ms) of that check.
    std::optional<std::int64_t> lastCheck_;
    std::int64_t lastCheckMs_ = 0;
    std::optional<std::int64_t> plannedCheck_;
    // The last check fired an entry and left the rest of its seconds to the next one.
    bool answerAgain_ = false;
    // For each due time text (as the locale formats it, lower case), the day it last fired.
    std::map<std::string, std::int64_t> firedOn_;
};

}  // namespace quillmere
