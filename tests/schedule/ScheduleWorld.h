#pragma once

// A schedule with a fake clock, an en_US-like date-time text and a recording action
// runner: the list, its file and its refresher over plain rows.

#include <functional>
#include <string>
#include <vector>

#include "fakes/Fakes.h"
#include "schedule/PlainScheduleRows.h"
#include "schedule/ScheduleList.h"
#include "schedule/ScheduleRefresher.h"
#include "schedule/ScheduledAction.h"
#include "settings/AppSettings.h"
#include "system/ISoundPlayer.h"

namespace quillmere::test {

struct ScheduleWorld {
    ScheduleWorld() {
        settings.SetStore(&store);
        refresher.SetDailyCheck([this] { ++dailyChecks; });
    }

    // An enabled entry due the given number of seconds from now.
    int AddIn(long long seconds, ActionCode code = action::StandBy) {
        return list.AddScheduledActionAt(code, true, clock.Now().AddSeconds(seconds));
    }
    std::string Cell(int row, int column) const { return rows.Text(row, column); }
    std::vector<ActionCode> Codes() const {
        std::vector<ActionCode> codes;
        for (const auto& row : rows.Rows())
            codes.push_back(row.code);
        return codes;
    }

    FakeClock clock;
    FakeDateTimeText dateTime;
    MemorySettingsStore store;
    CAppSettings settings;
    std::vector<std::string> events;
    FakeSound sound{events};
    CPlainScheduleRows rows;
    CScheduleList list{rows, clock, dateTime};

    std::vector<ActionCode> fired;
    int dailyChecks = 0;
    // What the action does while it "runs", e.g. a confirmation that takes time.
    std::function<void(ActionCode)> onRun;
    CScheduleRefresher refresher{rows, clock, dateTime, settings, sound, [this](ActionCode code) {
                                     fired.push_back(code);
                                     events.push_back("run " + std::to_string(code));
                                     if (onRun)
                                         onRun(code);
                                 }};
};

}  // namespace quillmere::test
