#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <optional>

#include <QString>

#include "platform/linux/RtcWakeAlarm.h"
#include "system/IWakeTimers.h"

namespace quillmere {

// Wake timers from the real-time clock's alarm when this program may write it (it wakes
// from sleep and hibernation alike), else from the kernel's alarm clock: a timerfd on
// CLOCK_REALTIME_ALARM, which needs CAP_WAKE_ALARM and wakes from sleep only, as the
// kernel sets no alarm for it before a hibernation.
class CLinuxWakeTimers : public IWakeTimers {
public:
    // Whether the kernel's alarm clock can wake this computer at all.
    using AlarmClockCheck = std::function<bool()>;

    explicit CLinuxWakeTimers(QString rtcAlarmPath, AlarmClockCheck alarmClockUsable = &AlarmClockUsable);
    ~CLinuxWakeTimers() override;
    CLinuxWakeTimers(const CLinuxWakeTimers&) = delete;
    CLinuxWakeTimers& operator=(const CLinuxWakeTimers&) = delete;

    std::optional<TimerId> Arm(const Moment& localTime, WakeFrom from) override;
    void Cancel(TimerId id) override;

    // The kernel answers the alarm clock's resolution only when it has a real-time clock
    // to wake the computer with.
    static bool AlarmClockUsable();
    // The local time in universal time, seconds since the epoch, with the offset from
    // universal time in force at that time; none when it cannot be converted.
    static std::optional<std::time_t> ToUtc(const Moment& localTime);

private:
    // An armed alarm-clock timerfd; none when the kernel refuses one.
    std::optional<int> ArmAlarmClock(std::time_t utc) const;

    CRtcWakeAlarm rtc_;
    AlarmClockCheck alarmClockUsable_;
    std::map<TimerId, int> alarmClockFds_;
    TimerId nextId_ = 1;
};

}  // namespace quillmere
