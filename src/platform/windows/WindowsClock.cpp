#include "platform/windows/WindowsClock.h"

#include <windows.h>

namespace quillmere {

Moment CWindowsClock::Now() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Moment::FromCivil(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

std::int64_t CWindowsClock::NowMilliseconds() const {
    // 100-nanosecond intervals since 1601-01-01 UTC.
    constexpr std::int64_t kUnixEpochIn100ns = 116444736000000000;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime);
    return (ticks - kUnixEpochIn100ns) / 10000;
}

}  // namespace quillmere
