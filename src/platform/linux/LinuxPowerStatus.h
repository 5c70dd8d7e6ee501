#pragma once

#include <utility>

#include <QString>

#include "platform/linux/SysfsPowerStatus.h"
#include "platform/linux/UPowerStatus.h"
#include "system/IPowerStatus.h"

namespace quillmere {

// The power status from UPower, or from the kernel's power supplies where UPower does not
// answer.
class CLinuxPowerStatus : public IPowerStatus {
public:
    // powerSupplyFolder: e.g. /sys/class/power_supply.
    explicit CLinuxPowerStatus(QString powerSupplyFolder, int budgetMs = CUPowerStatus::kDefaultBudgetMs)
        : upower_(budgetMs), sysfs_(std::move(powerSupplyFolder)) {}

    bool Read(PowerStatusRecord& record) override { return upower_.Read(record) || sysfs_.Read(record); }

private:
    CUPowerStatus upower_;
    CSysfsPowerStatus sysfs_;
};

}  // namespace quillmere
