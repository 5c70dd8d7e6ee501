#pragma once

#include <QObject>
#include <functional>

#include "system/IClockTimer.h"

class QSocketNotifier;

namespace quillmere {

// The main window's clock on a timerfd of CLOCK_REALTIME armed at an absolute time: the
// kernel wakes the program within microseconds of it, and a clock set past it fires it at
// once.
class CTimerFdClockTimer : public QObject, public IClockTimer {
    Q_OBJECT
public:
    explicit CTimerFdClockTimer(QObject* parent = nullptr);
    ~CTimerFdClockTimer() override;

    bool ArmAt(std::int64_t wallMs, std::function<void()> fired) override;
    void Stop() override;

private:
    void OnReadable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> fired_;
};

}  // namespace quillmere
