#pragma once

#include "engine/IClock.h"

namespace quillmere {

// The local wall clock, in whole seconds, in the time zone in force at each call.
class CLinuxClock : public IClock {
public:
    Moment Now() const override;
    std::int64_t NowMilliseconds() const override;
};

}  // namespace quillmere
