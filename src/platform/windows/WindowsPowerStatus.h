#pragma once

#include "system/IPowerStatus.h"

namespace quillmere {

// The power status from GetSystemPowerStatus, through the machine-call table.
class CWindowsPowerStatus : public IPowerStatus {
public:
    bool Read(PowerStatusRecord& record) override;
};

}  // namespace quillmere
