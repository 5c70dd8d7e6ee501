#include "platform/linux/TimerFdClockWatcher.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace quillmere {

CTimerFdClockWatcher::CTimerFdClockWatcher(QObject* parent) : QObject(parent) {}

CTimerFdClockWatcher::~CTimerFdClockWatcher() {
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

bool CTimerFdClockWatcher::Watch(std::function<void()> onChange) {
    onChange_ = std::move(onChange);
    if (fd_ < 0) {
        fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0)
            return false;
        if (!Arm()) {
            ::close(fd_);
            fd_ = -1;
            return false;
        }
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &CTimerFdClockWatcher::OnReadable);
    }
    return true;
}

bool CTimerFdClockWatcher::Arm() {
    // An absolute time that never comes: only a set clock ends the wait.
    itimerspec never{};
    never.it_value.tv_sec = static_cast<time_t>(INT32_MAX);
    return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never, nullptr) == 0;
}

void CTimerFdClockWatcher::OnReadable() {
    std::uint64_t expirations = 0;
    const ssize_t read = ::read(fd_, &expirations, sizeof expirations);
    if (read >= 0 || errno != ECANCELED)
        return;
    // Armed again before the call, which may run a dialog's loop: a second change meanwhile
    // is not lost.
    if (!Arm())
        notifier_->setEnabled(false);
    if (onChange_) {
        const std::function<void()> change = onChange_;
        change();
    }
}

}  // namespace quillmere
