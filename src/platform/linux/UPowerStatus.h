#pragma once

#include <memory>

#include "system/IPowerStatus.h"

namespace quillmere {

class CBusConnection;

// The power status from UPower on the system bus: OnBattery and the line power devices
// for the line, the display device for the charge. The window reads it every second on
// the UI thread, so each read blocks for a short budget at most, without running the
// event loop (nothing re-enters meanwhile).
class CUPowerStatus : public IPowerStatus {
public:
    static constexpr int kDefaultBudgetMs = 250;

    // budgetMs bounds the time of one read, all its calls together.
    explicit CUPowerStatus(int budgetMs = kDefaultBudgetMs);
    ~CUPowerStatus() override;
    CUPowerStatus(const CUPowerStatus&) = delete;
    CUPowerStatus& operator=(const CUPowerStatus&) = delete;

    // False when UPower did not say whether the computer runs on battery.
    bool Read(PowerStatusRecord& record) override;

private:
    int budgetMs_;
    // Opened at the first read and again whenever the bus has gone.
    std::unique_ptr<CBusConnection> bus_;
};

}  // namespace quillmere
