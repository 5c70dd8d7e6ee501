#include "platform/windows/WindowsPowerStatus.h"

#include <windows.h>

#include <climits>

#include "platform/windows/MachineCalls.h"

namespace quillmere {
namespace {

// The system's (DWORD)-1 stands for an unknown time.
int Seconds(DWORD value) { return value > static_cast<DWORD>(INT_MAX) ? -1 : static_cast<int>(value); }

}  // namespace

bool CWindowsPowerStatus::Read(PowerStatusRecord& record) {
    SYSTEM_POWER_STATUS status{};
    if (!CurrentMachineCalls().getSystemPowerStatus(&status))
        return false;
    record.acLineStatus = status.ACLineStatus;
    record.batteryFlag = status.BatteryFlag;
    record.batteryLifePercent = status.BatteryLifePercent;
    record.batteryLifeTime = Seconds(status.BatteryLifeTime);
    record.batteryFullLifeTime = Seconds(status.BatteryFullLifeTime);
    return true;
}

}  // namespace quillmere
