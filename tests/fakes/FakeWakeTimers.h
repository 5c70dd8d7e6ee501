#pragma once

#include <algorithm>
#include <vector>

#include "daily/IWakeTimers.h"

namespace quillmere::test {

// Records the wake times armed and cancelled; the test decides what the system can do.
class FakeWakeTimers : public IWakeTimers {
public:
    bool Test() override {
        ++tests;
        return supported;
    }
    bool Arm(const Moment& localTime) override {
        ++attempts;
        if (std::find(refused.begin(), refused.end(), localTime) != refused.end())
            return false;
        armed.push_back(localTime);
        return true;
    }
    void Cancel(const Moment& localTime) override { cancelled.push_back(localTime); }

    bool supported = true;
    // Times that Arm refuses.
    std::vector<Moment> refused;
    int tests = 0;
    int attempts = 0;
    std::vector<Moment> armed;
    std::vector<Moment> cancelled;
};

}  // namespace quillmere::test
