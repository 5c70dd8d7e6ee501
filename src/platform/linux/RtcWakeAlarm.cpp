#include "platform/linux/RtcWakeAlarm.h"

#include <fcntl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <utility>

#include <QFile>
#include <QSocketNotifier>

namespace quillmere {
namespace {

std::time_t NowUtc() {
    // Not time(): it may still show the last second just after the held one has begun.
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec;
}

}  // namespace

CRtcWakeAlarm::CRtcWakeAlarm(QString path) : path_(std::move(path)) {}

CRtcWakeAlarm::~CRtcWakeAlarm() {
    if (held_)
        Write(0);
    notifier_.reset();
    if (followFd_ >= 0)
        ::close(followFd_);
}

bool CRtcWakeAlarm::IsWritable() const {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path_).constData(), W_OK, AT_EACCESS) == 0;
}

bool CRtcWakeAlarm::Add(int id, std::time_t utc) {
    if (!IsWritable())
        return false;
    times_[id] = utc;
    if (Program())
        return true;
    times_.erase(id);
    Program();
    return false;
}

bool CRtcWakeAlarm::Remove(int id) {
    if (times_.erase(id) == 0)
        return false;
    Program();
    return true;
}

bool CRtcWakeAlarm::Program() {
    const std::time_t now = NowUtc();
    std::optional<std::time_t> soonest;
    for (const auto& [id, time] : times_)
        if (time > now && (!soonest || time < *soonest))
            soonest = time;
    bool written = true;
    if (soonest != held_) {
        // The kernel refuses a new time while an alarm is set: clear it first. A time the
        // alarm refuses (beyond what the clock can hold) leaves it clear.
        if (held_ || soonest)
            written = Write(0);
        if (written && soonest)
            written = Write(*soonest);
        held_ = written ? soonest : std::nullopt;
    }
    Follow();
    return written;
}

bool CRtcWakeAlarm::Write(long long value) const {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = std::to_string(value) + "\n";
    // The kernel takes or refuses the whole text in one write.
    const bool whole = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return ::close(fd) == 0 && whole;
}

void CRtcWakeAlarm::Follow() {
    if (followFd_ < 0 && held_) {
        followFd_ = ::timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
        if (followFd_ < 0)
            return;
        notifier_ = std::make_unique<QSocketNotifier>(followFd_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { OnHeldTimePassed(); });
    }
    if (followFd_ < 0)
        return;
    // All zero disarms.
    struct itimerspec when {};
    if (held_)
        when.it_value.tv_sec = *held_;
    ::timerfd_settime(followFd_, TFD_TIMER_ABSTIME, &when, nullptr);
}

void CRtcWakeAlarm::OnHeldTimePassed() {
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t read = ::read(followFd_, &expirations, sizeof expirations);
    Program();
}

}  // namespace quillmere
