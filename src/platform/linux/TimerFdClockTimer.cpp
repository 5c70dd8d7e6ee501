#include "platform/linux/TimerFdClockTimer.h"

#include <QSocketNotifier>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace quillmere {

CTimerFdClockTimer::CTimerFdClockTimer(QObject* parent) : QObject(parent) {
    fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &CTimerFdClockTimer::OnReadable);
    }
}

CTimerFdClockTimer::~CTimerFdClockTimer() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

bool CTimerFdClockTimer::ArmAt(std::int64_t wallMs, std::function<void()> fired) {
    if (fd_ < 0)
        return false;
    itimerspec at{};
    // Zero would disarm it: a time already passed is the earliest one there is.
    const std::int64_t ms = wallMs > 0 ? wallMs : 1;
    at.it_value.tv_sec = static_cast<time_t>(ms / 1000);
    at.it_value.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    if (::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr) != 0)
        return false;
    fired_ = std::move(fired);
    return true;
}

void CTimerFdClockTimer::Stop() {
    fired_ = nullptr;
    if (fd_ >= 0) {
        const itimerspec never{};
        ::timerfd_settime(fd_, 0, &never, nullptr);
    }
}

void CTimerFdClockTimer::OnReadable() {
    std::uint64_t expirations = 0;
    if (::read(fd_, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
        return;
    // Taken before the call, which arms the timer again (and may run a dialog's loop).
    const std::function<void()> fired = std::move(fired_);
    fired_ = nullptr;
    if (fired)
        fired();
}

}  // namespace quillmere
