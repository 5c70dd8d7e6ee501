#pragma once

namespace quillmere {

// The power status as the system reports it; fields it does not know keep their unknown
// values.
struct PowerStatusRecord {
    static constexpr int kUnknown = 255;
    // 0 off line (on battery), 1 on line, 255 unknown.
    int acLineStatus = kUnknown;
    int batteryFlag = kUnknown;
    int batteryLifePercent = kUnknown;
    // Seconds; -1 when unknown.
    int batteryLifeTime = -1;
    int batteryFullLifeTime = -1;
};

// Reads the computer's power status.
class IPowerStatus {
public:
    virtual ~IPowerStatus() = default;
    // False when no source of the power status answered; the record is then left alone.
    virtual bool Read(PowerStatusRecord& record) = 0;
};

}  // namespace quillmere
