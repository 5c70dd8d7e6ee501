#include "platform/linux/LinuxWakeTimers.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quillmere {

CLinuxWakeTimers::CLinuxWakeTimers(QString rtcAlarmPath, AlarmClockCheck alarmClockUsable)
    : rtc_(std::move(rtcAlarmPath)), alarmClockUsable_(std::move(alarmClockUsable)) {}

CLinuxWakeTimers::~CLinuxWakeTimers() {
    for (const auto& [id, fd] : alarmClockFds_)
        ::close(fd);
}

std::optional<IWakeTimers::TimerId> CLinuxWakeTimers::Arm(const Moment& localTime, WakeFrom from) {
    const std::optional<std::time_t> utc = ToUtc(localTime);
    if (!utc)
        return std::nullopt;
    const TimerId id = nextId_;
    if (rtc_.Add(id, *utc)) {
        ++nextId_;
        return id;
    }
    if (from != WakeFrom::Sleep || !alarmClockUsable_())
        return std::nullopt;
    const std::optional<int> fd = ArmAlarmClock(*utc);
    if (!fd)
        return std::nullopt;
    alarmClockFds_[id] = *fd;
    ++nextId_;
    return id;
}

void CLinuxWakeTimers::Cancel(TimerId id) {
    if (rtc_.Remove(id))
        return;
    const auto it = alarmClockFds_.find(id);
    if (it == alarmClockFds_.end())
        return;
    const struct itimerspec disarmed {};
    ::timerfd_settime(it->second, 0, &disarmed, nullptr);
    ::close(it->second);
    alarmClockFds_.erase(it);
}

bool CLinuxWakeTimers::AlarmClockUsable() {
    struct timespec resolution {};
    return ::clock_getres(CLOCK_REALTIME_ALARM, &resolution) == 0;
}

std::optional<std::time_t> CLinuxWakeTimers::ToUtc(const Moment& localTime) {
    const CivilTime civil = localTime.ToCivil();
    struct tm broken {};
    broken.tm_year = civil.year - 1900;
    broken.tm_mon = civil.month - 1;
    broken.tm_mday = civil.day;
    broken.tm_hour = civil.hour;
    broken.tm_min = civil.minute;
    broken.tm_sec = civil.second;
    // Let the zone's rules say whether daylight saving time is in force on that day.
    broken.tm_isdst = -1;
    errno = 0;
    const std::time_t utc = std::mktime(&broken);
    if (utc == static_cast<std::time_t>(-1) && errno != 0)
        return std::nullopt;
    return utc;
}

std::optional<int> CLinuxWakeTimers::ArmAlarmClock(std::time_t utc) const {
    const int fd = ::timerfd_create(CLOCK_REALTIME_ALARM, TFD_CLOEXEC | TFD_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    // A time that has passed signals at once, which an absolute time of 0 would not do.
    struct itimerspec when {};
    when.it_value.tv_sec = utc > 0 ? utc : 1;
    if (::timerfd_settime(fd, TFD_TIMER_ABSTIME, &when, nullptr) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return fd;
}

}  // namespace quillmere
