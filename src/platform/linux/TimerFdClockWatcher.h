#pragma once

#include <QObject>
#include <functional>

#include "system/IWallClockWatcher.h"

class QSocketNotifier;

namespace quillmere {

// Learns of a set wall clock from a timerfd on CLOCK_REALTIME that is armed for the far
// future with TFD_TIMER_CANCEL_ON_SET: the kernel cancels it, and wakes the program, when
// the clock is set, and at no other time.
class CTimerFdClockWatcher : public QObject, public IWallClockWatcher {
    Q_OBJECT
public:
    explicit CTimerFdClockWatcher(QObject* parent = nullptr);
    ~CTimerFdClockWatcher() override;

    bool Watch(std::function<void()> onChange) override;

private:
    bool Arm();
    void OnReadable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onChange_;
};

}  // namespace quillmere
