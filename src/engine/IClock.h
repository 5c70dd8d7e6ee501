#pragma once

#include "base/Moment.h"

namespace quillmere {

// Every "now" of the program comes from here, so tests can set and advance time.
class IClock {
public:
    virtual ~IClock() = default;
    // The local date and time in whole seconds.
    virtual Moment Now() const = 0;
};

}  // namespace quillmere
