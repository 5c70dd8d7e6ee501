#include <gtest/gtest.h>

#include <time.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/SecondTicker.h"
#include "daily/DailyCheck.h"
#include "daily/RefreshPlan.h"
#include "fakes/FakeServices.h"
#include "fakes/ScriptedEngine.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleRefresher.h"
#include "system/IClock.h"

using namespace quillmere;
using namespace quillmere::test;

namespace {

// The zone every scenario runs in, restored afterwards.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ZoneScope(const ZoneScope&) = delete;
    ZoneScope& operator=(const ZoneScope&) = delete;

private:
    std::optional<std::string> old_;
};

// The system clock as the program sees it: the real time runs in milliseconds since the
// epoch, and the local time is what the zone makes of it, daylight saving included.
class ZonedClock : public IClock {
public:
    Moment Now() const override {
        const time_t seconds = static_cast<time_t>(ms_ >= 0 ? ms_ / 1000 : (ms_ - 999) / 1000);
        struct tm civil {};
        localtime_r(&seconds, &civil);
        return Moment::FromCivil(civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday, civil.tm_hour, civil.tm_min,
                                 civil.tm_sec);
    }
    std::int64_t NowMilliseconds() const override { return ms_; }

    void SetMs(std::int64_t ms) { ms_ = ms; }
    // The real time of a local time; isDst says which of a repeated hour's two passes.
    static std::int64_t MsAt(int year, int month, int day, int hour, int minute, int second, int isDst = -1) {
        struct tm civil {};
        civil.tm_year = year - 1900;
        civil.tm_mon = month - 1;
        civil.tm_mday = day;
        civil.tm_hour = hour;
        civil.tm_min = minute;
        civil.tm_sec = second;
        civil.tm_isdst = isDst;
        return std::int64_t{mktime(&civil)} * 1000;
    }

private:
    std::int64_t ms_ = 0;
};

struct Entry {
    bool daily;  // else a schedule entry
    int hour, minute, second;
    int expected;  // how often the user expects it to fire over the scenario
};

// A change of the wall clock the user (or the time service) makes, at a real moment.
struct Jump {
    std::int64_t atMs;
    std::int64_t toMs;
};

struct Scenario {
    const char* name;
    int year, month, day;  // the day the local times of the entries fall on
    std::int64_t startMs, endMs;
    std::vector<Jump> jumps;
    std::vector<Entry> entries;
};

// Each entry runs an action of its own, so a fire says which entry it was.
const ActionCode kCodes[] = {action::ShutDown, action::Restart, action::LogOff, action::StandBy, action::Hibernate};
// The daily table's names of the same actions, in the same order.
const char* const kDailyNames[] = {"Shutdown Computer", "Restart Computer", "LogOff", "Standby Computer",
                                   "Hibernate Computer"};

// The program's clock loop over the real components: the second ticker decides when a
// refresh runs, the refresher walks the schedule and runs the daily check first.
struct ClockWorld : FakeServices {
    ClockWorld() { engine.confirmWhenUnscripted = false; }

    ZonedClock zoned;
    EngineServices zonedServices{zoned,         dateTime,        power,
                                 desktop,       errors,          settings,
                                 wakeTimers,    actions.windows, actions.screenSaver,
                                 actions.proxy, actions.dialUp,  launchers};
    ScriptedEngine engine{zonedServices};
    CDailyCheck check{engine, {zoned, dateTime, settings, [](const std::string&) {}}};
    CPlainScheduleRows rows;
    CScheduleList list{rows, zoned, dateTime};
    std::vector<std::string> events;
    FakeSound sound{events};
    std::vector<ActionCode> scheduleFired;
    CScheduleRefresher refresher{rows, zoned, dateTime, settings, sound,
                                 [this](ActionCode code) { scheduleFired.push_back(code); }};
    CSecondTicker ticker;
};

struct Counts {
    int fires = 0;
    int doubles = 0;
    int misses = 0;
    int unexpected = 0;
    int ticks = 0;
};

// How the program's clock runs: every second while the window is watched; else at the
// ticks its plan asks for, and at once when the wall clock is set.
enum class Watch { Watched, InTheTray };

Counts RunScenario(const Scenario& s, Watch watch = Watch::Watched) {
    ClockWorld w;
    w.zoned.SetMs(s.startMs);
    w.refresher.SetDailyCheck([&w] { w.check.CheckDailyActions(); });
    int schedule = 0;
    int daily = 0;
    std::vector<std::string> keys;
    for (const Entry& e : s.entries) {
        const Moment at = Moment::FromCivil(s.year, s.month, s.day, e.hour, e.minute, e.second);
        if (e.daily) {
            w.settings.DailyActionTable().Set(w.dateTime.FormatTime(at), std::string(kDailyNames[daily]) + "\t");
            keys.push_back("confirm " + EngineActionName(kCodes[daily++]));
        } else {
            EXPECT_GE(w.list.AddScheduledActionAt(kCodes[schedule], true, at), 0);
            keys.push_back("run " + std::to_string(kCodes[schedule++]));
        }
    }

    // Timers land where the ticker asks, a few milliseconds late, as real ones do.
    Counts counts;
    std::size_t nextJump = 0;
    for (std::int64_t ms = s.startMs; ms < s.endMs;) {
        if (nextJump < s.jumps.size() && ms >= s.jumps[nextJump].atMs) {
            ms += s.jumps[nextJump].toMs - s.jumps[nextJump].atMs;
            ++nextJump;
        }
        w.zoned.SetMs(ms);
        ++counts.ticks;
        if (w.ticker.TakeTick(ms))
            w.refresher.RefreshSchedule();
        if (watch == Watch::Watched) {
            ms += CSecondTicker::DelayToNextTick(ms) + 3;
            continue;
        }
        const std::int64_t now = w.zoned.Now().WholeSeconds();
        const std::int64_t next = PlanNextTick(now, false, w.refresher.NextDue(), &w.check);
        const std::int64_t wake = ms + CSecondTicker::DelayToSecond(ms, now, next) + 3;
        // A clock set before the planned tick wakes the program at once.
        ms = nextJump < s.jumps.size() && s.jumps[nextJump].atMs < wake ? s.jumps[nextJump].atMs : wake;
    }

    std::map<std::string, int> fired;
    for (ActionCode code : w.scheduleFired)
        ++fired["run " + std::to_string(code)];
    for (const std::string& event : w.engine.events)
        if (event.rfind("confirm ", 0) == 0)
            ++fired[event];
    for (std::size_t i = 0; i < s.entries.size(); ++i) {
        const Entry& e = s.entries[i];
        const int times = fired[keys[i]];
        EXPECT_EQ(times, e.expected) << s.name << ": the " << (e.daily ? "daily" : "schedule") << " entry at "
                                     << e.hour << ":" << e.minute << ":" << e.second;
        counts.fires += times;
        counts.doubles += times > 1 ? 1 : 0;
        counts.misses += e.expected > 0 && times == 0 ? 1 : 0;
        counts.unexpected += e.expected == 0 && times > 0 ? 1 : 0;
    }
    return counts;
}

}  // namespace

// The wall clock set forward and back, and both daylight-saving changes of Europe/Berlin
// in 2026 (29 March 02:00 CET -> 03:00 CEST, 25 October 03:00 CEST -> 02:00 CET), with
// schedule and daily entries in and around the hours that change. A scheduled entry is
// one appointment: it fires once, at its time or at the first second after a jump over
// it. A daily entry fires once for each day its time of day comes, also when a
// daylight-saving change skips it; a clock the user sets forward over it is a gap like a
// sleep, and the missed entry is not run late.
namespace {

std::vector<Scenario> Scenarios() {
    const auto at = [](int month, int day, int hour, int minute, int second, int isDst = -1) {
        return ZonedClock::MsAt(2026, month, day, hour, minute, second, isDst);
    };
    return {
        {"set forward two hours over entries",
         2026, 6, 10, at(6, 10, 9, 59, 0), at(6, 10, 12, 10, 0),
         {{at(6, 10, 10, 0, 0), at(6, 10, 12, 0, 0)}},
         {{false, 10, 30, 0, 1},    // passed over: fires at the jump, once
          {false, 11, 59, 59, 1},   // passed over by a second
          {false, 12, 5, 0, 1},     // after the jump
          {true, 10, 30, 0, 0},     // a daily time set over is not run late
          {true, 12, 5, 0, 1}}},
        {"set forward within a minute",
         2026, 6, 10, at(6, 10, 9, 59, 0), at(6, 10, 10, 5, 0),
         {{at(6, 10, 10, 0, 0), at(6, 10, 10, 0, 45)}},
         {{true, 10, 0, 30, 1},     // a short step is caught up
          {false, 10, 0, 30, 1}}},
        {"set back over entries that fired",
         2026, 6, 10, at(6, 10, 10, 29, 0), at(6, 10, 10, 50, 0),
         {{at(6, 10, 10, 32, 0), at(6, 10, 10, 10, 0)}},
         {{false, 10, 30, 0, 1},    // fired before the jump, not again
          {false, 10, 35, 0, 1},    // not yet due at the jump: fires once after it
          {true, 10, 30, 0, 1},     // the day's occurrence is used up
          {true, 10, 31, 0, 1},
          {true, 10, 40, 0, 1}}},
        {"set back over midnight",
         2026, 6, 11, at(6, 10, 23, 59, 0), at(6, 11, 0, 3, 0),
         {{at(6, 11, 0, 1, 0), at(6, 10, 23, 59, 30)}},
         {{true, 0, 0, 30, 1},      // the same day's occurrence again: not twice
          {true, 0, 2, 0, 1},
          {false, 0, 0, 30, 1}}},
        {"spring forward: the skipped hour",
         2026, 3, 29, at(3, 29, 1, 50, 0), at(3, 29, 3, 10, 0), {},
         {{false, 2, 30, 0, 1},     // a time that never shows: at the change
          {false, 3, 0, 0, 1},
          {false, 1, 59, 59, 1},
          {true, 1, 59, 30, 1},
          {true, 2, 30, 0, 1},      // skipped by the change: once, at the change
          {true, 3, 0, 0, 1},
          {true, 3, 5, 0, 1}}},
        {"fall back: the repeated hour",
         2026, 10, 25, at(10, 25, 1, 55, 0), at(10, 25, 3, 10, 0, 0), {},
         {{false, 2, 30, 0, 1},     // at its first pass
          {false, 2, 59, 59, 1},
          {false, 3, 5, 0, 1},
          {true, 2, 30, 0, 1},      // in both passes of the hour: once
          {true, 2, 0, 0, 1},
          {true, 1, 59, 0, 1},
          {true, 3, 5, 0, 1}}},
    };
}

}  // namespace

TEST(ClockJumps, NothingFiresTwiceAndNothingExpectedIsMissed) {
    const ZoneScope berlin("Europe/Berlin");
    const std::vector<Scenario> scenarios = Scenarios();
    Counts total;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const Counts counts = RunScenario(s);
        total.fires += counts.fires;
        total.doubles += counts.doubles;
        total.misses += counts.misses;
        total.unexpected += counts.unexpected;
    }
    std::cout << "figure: " << std::size(scenarios) << " clock-jump and daylight-saving scenarios: " << total.fires
              << " fires, " << total.doubles << " double fires, " << total.misses << " misses, " << total.unexpected
              << " fires the scenario did not expect" << std::endl;
}

// The same scenarios with the program hidden in the tray: its clock sleeps until the next
// entry or daily time, the next minute at the latest, and a set wall clock wakes it at
// once. Everything fires where it fires with a clock that ticks every second.
TEST(ClockJumps, AClockThatSleepsUntilItsPlanFiresTheSame) {
    const ZoneScope berlin("Europe/Berlin");
    const std::vector<Scenario> scenarios = Scenarios();
    Counts total;
    std::int64_t seconds = 0;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const Counts counts = RunScenario(s, Watch::InTheTray);
        total.fires += counts.fires;
        total.doubles += counts.doubles;
        total.misses += counts.misses;
        total.unexpected += counts.unexpected;
        total.ticks += counts.ticks;
        seconds += (s.endMs - s.startMs) / 1000;
    }
    std::cout << "figure: the same scenarios hidden in the tray: " << total.fires << " fires, " << total.doubles
              << " double fires, " << total.misses << " misses, " << total.unexpected << " unexpected, "
              << total.ticks << " ticks over " << seconds / 60 << " minutes" << std::endl;
}
