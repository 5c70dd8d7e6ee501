#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "system/IWakeTimers.h"

namespace quillmere::test {

// Records the wake times armed and cancelled; the test decides what the system can do.
class FakeWakeTimers : public IWakeTimers {
public:
    std::optional<TimerId> Arm(const Moment& localTime, WakeFrom from) override {
        ++attempts;
        const bool can = from == WakeFrom::Sleep ? wakesFromSleep : wakesFromHibernation;
        if (!can || std::find(refused.begin(), refused.end(), localTime) != refused.end())
            return std::nullopt;
        armed.push_back(localTime);
        live[nextId] = localTime;
        return nextId++;
    }
    void Cancel(TimerId id) override {
        const auto it = live.find(id);
        if (it == live.end())
            return;
        cancelled.push_back(it->second);
        live.erase(it);
    }

    // The times of the timers still armed, in the order of arming.
    std::vector<Moment> Live() const {
        std::vector<Moment> times;
        for (const auto& [id, time] : live)
            times.push_back(time);
        return times;
    }

    // What the computer can be woken from.
    bool wakesFromSleep = true;
    bool wakesFromHibernation = true;
    // Times that Arm refuses.
    std::vector<Moment> refused;
    int attempts = 0;
    // Every time armed, in order, and those cancelled since.
    std::vector<Moment> armed;
    std::vector<Moment> cancelled;
    // The timers still armed, by id.
    std::map<TimerId, Moment> live;
    TimerId nextId = 1;
};

}  // namespace quillmere::test
