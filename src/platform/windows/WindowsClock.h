#pragma once

#include "system/IClock.h"

namespace quillmere {

// The local wall clock from GetLocalTime, the milliseconds dropped.
class CWindowsClock : public IClock {
public:
    Moment Now() const override;
    std::int64_t NowMilliseconds() const override;
};

}  // namespace quillmere
