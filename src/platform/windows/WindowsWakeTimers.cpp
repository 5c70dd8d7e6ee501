#include "platform/windows/WindowsWakeTimers.h"

#include "platform/windows/MachineCalls.h"

namespace quillmere {

CWindowsWakeTimers::~CWindowsWakeTimers() {
    for (const auto& [id, timer] : timers_)
        CurrentMachineCalls().closeTimer(timer);
}

std::optional<LONGLONG> CWindowsWakeTimers::DueTime(const Moment& localTime) {
    const CivilTime civil = localTime.ToCivil();
    // SYSTEMTIME counts from 1601 and to 30827.
    if (civil.year < 1601 || civil.year > 30827)
        return std::nullopt;
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(civil.year);
    local.wMonth = static_cast<WORD>(civil.month);
    local.wDay = static_cast<WORD>(civil.day);
    local.wHour = static_cast<WORD>(civil.hour);
    local.wMinute = static_cast<WORD>(civil.minute);
    local.wSecond = static_cast<WORD>(civil.second);
    // The current time zone's rules for that date: a wake time beyond a change of daylight
    // saving time takes the offset of its own side of the change, not today's.
    SYSTEMTIME universal{};
    FILETIME due{};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) || !SystemTimeToFileTime(&universal, &due))
        return std::nullopt;
    ULARGE_INTEGER value{};
    value.LowPart = due.dwLowDateTime;
    value.HighPart = due.dwHighDateTime;
    return static_cast<LONGLONG>(value.QuadPart);
}

std::optional<IWakeTimers::TimerId> CWindowsWakeTimers::Arm(const Moment& localTime, WakeFrom /*from*/) {
    const std::optional<LONGLONG> due = DueTime(localTime);
    if (!due)
        return std::nullopt;
    const MachineCalls& calls = CurrentMachineCalls();
    const HANDLE timer = calls.createWaitableTimerA(nullptr, TRUE, nullptr);
    if (!timer)
        return std::nullopt;
    LARGE_INTEGER dueTime{};
    // Positive: an absolute time.
    dueTime.QuadPart = *due;
    SetLastError(ERROR_SUCCESS);
    const BOOL set = calls.setWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, TRUE);
    const DWORD error = GetLastError();
    if (!set || error == ERROR_NOT_SUPPORTED || error == kResumeIgnored) {
        // A timer that would signal without waking anything is no wake timer.
        calls.closeTimer(timer);
        SetLastError(error);
        return std::nullopt;
    }
    const TimerId id = nextId_++;
    timers_[id] = timer;
    return id;
}

void CWindowsWakeTimers::Cancel(TimerId id) {
    const auto it = timers_.find(id);
    if (it == timers_.end())
        return;
    const MachineCalls& calls = CurrentMachineCalls();
    calls.cancelWaitableTimer(it->second);
    calls.closeTimer(it->second);
    timers_.erase(it);
}

}  // namespace quillmere
