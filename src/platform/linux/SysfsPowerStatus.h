#pragma once

#include <QString>

#include "system/IPowerStatus.h"

namespace quillmere {

// The power status from the kernel's power supply class: the line is on when a supply of
// type "Mains" is online; the first battery gives the charge. Answers only where a Mains
// supply exists, since a missing one says nothing about the line.
class CSysfsPowerStatus : public IPowerStatus {
public:
    // folder: the class folder, e.g. /sys/class/power_supply.
    explicit CSysfsPowerStatus(QString folder);

    bool Read(PowerStatusRecord& record) override;

private:
    QString folder_;
};

}  // namespace quillmere
