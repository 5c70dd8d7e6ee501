#pragma once

#include <windows.h>

#include <map>
#include <optional>

#include "system/IWakeTimers.h"

namespace quillmere {

// Wake timers as unnamed manual-reset waitable timers armed with the resume option, all
// through the machine-call table. One timer serves both sleep and hibernation. The timers
// still armed when this goes are released with it, as the end of the program would.
class CWindowsWakeTimers : public IWakeTimers {
public:
    // ERROR_TIMER_RESUME_IGNORED, which mingw's headers lack: Wine's answer to a timer
    // that is set but cannot wake the computer.
    static constexpr DWORD kResumeIgnored = 722;

    CWindowsWakeTimers() = default;
    ~CWindowsWakeTimers() override;
    CWindowsWakeTimers(const CWindowsWakeTimers&) = delete;
    CWindowsWakeTimers& operator=(const CWindowsWakeTimers&) = delete;

    // The local time as a universal FILETIME count, with the offset from universal time
    // in force at that local time (daylight saving included); none when it cannot be read.
    static std::optional<LONGLONG> DueTime(const Moment& localTime);

    // None when the timer cannot be made or set, or when the system takes it but says it
    // will not wake the computer (ERROR_NOT_SUPPORTED, or Wine's ERROR_TIMER_RESUME_IGNORED).
    std::optional<TimerId> Arm(const Moment& localTime, WakeFrom from) override;
    void Cancel(TimerId id) override;

private:
    std::map<TimerId, HANDLE> timers_;
    TimerId nextId_ = 1;
};

}  // namespace quillmere
