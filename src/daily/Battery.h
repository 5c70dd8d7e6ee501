#pragma once

#include <string>

#include "system/IPowerStatus.h"

namespace quillmere {

// A snapshot of the power status, read when it is made and again on Refresh.
class CBattery {
public:
    // The source outlives the snapshot.
    explicit CBattery(IPowerStatus& source);
    virtual ~CBattery() = default;

    // Reads the status again; false when no source answered.
    bool Refresh();
    bool IsValid() const { return valid_; }
    // 0 on battery, 1 on line, 255 unknown (also when the status could not be read).
    int AcLineStatus() const { return valid_ ? record_.acLineStatus : PowerStatusRecord::kUnknown; }
    const PowerStatusRecord& Record() const { return record_; }

private:
    IPowerStatus& source_;
    PowerStatusRecord record_;
    bool valid_ = false;
};

// The hibernate-and-resume dialog's note for an AC line status.
std::string PowerStatusNote(int acLineStatus);

}  // namespace quillmere
