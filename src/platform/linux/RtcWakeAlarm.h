#pragma once

#include <ctime>
#include <map>
#include <memory>
#include <optional>

#include <QString>

class QSocketNotifier;

namespace quillmere {

// The computer's real-time clock alarm, as the kernel's wakealarm file offers it: it wakes
// the computer from suspend, hibernation and power-off, but holds one time only. This
// keeps every time asked for and the soonest that is still to come in the clock; when that
// one passes, the next takes its place. A time that has passed is kept (until removed)
// but never written, so it cannot displace one to come.
class CRtcWakeAlarm {
public:
    // path: the wakealarm file, e.g. /sys/class/rtc/rtc0/wakealarm. It is never created.
    explicit CRtcWakeAlarm(QString path);
    // Clears the alarm this program set: its wake-ups end with it.
    ~CRtcWakeAlarm();
    CRtcWakeAlarm(const CRtcWakeAlarm&) = delete;
    CRtcWakeAlarm& operator=(const CRtcWakeAlarm&) = delete;

    // Whether this program may write the alarm.
    bool IsWritable() const;
    // Keeps the time (seconds since the epoch, UTC) under the id; false, keeping nothing,
    // when the alarm cannot be written or refuses a time it would have to hold.
    bool Add(int id, std::time_t utc);
    // Forgets the time of that id and moves the alarm on; false for an unknown id.
    bool Remove(int id);

private:
    // Writes the soonest time to come (or clears the alarm) when that differs from what
    // the alarm holds, and watches for that time to pass.
    bool Program();
    bool Write(long long value) const;
    // Wakes the program when the held time passes, on the wall clock (so after a resume
    // too), to move the alarm on.
    void Follow();
    void OnHeldTimePassed();

    QString path_;
    std::map<int, std::time_t> times_;
    // What this program last wrote; nothing when it holds none of ours.
    std::optional<std::time_t> held_;
    int followFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace quillmere
