#pragma once

#include "platform/linux/LocalInstanceChannel.h"

namespace quillmere {

// The protocol's waits cut short, so that a stopped copy shows within a second or two. The
// same for the test process and its peers: a start and its running copy must agree.
inline CLocalInstanceChannel::Timing FastInstanceTiming() {
    CLocalInstanceChannel::Timing timing;
    timing.keepAlive = 100;
    timing.answerSilence = 1000;
    timing.probe = 300;
    timing.find = 2000;
    timing.socketCheck = 100;
    return timing;
}

}  // namespace quillmere
