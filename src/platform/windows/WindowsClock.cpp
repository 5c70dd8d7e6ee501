#include "platform/windows/WindowsClock.h"

#include <windows.h>

namespace quillmere {

Moment CWindowsClock::Now() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return Moment::FromCivil(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}

}  // namespace quillmere
