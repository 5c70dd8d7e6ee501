#pragma once

#include "system/IPowerStatus.h"

namespace quillmere::test {

// The power status the test sets; a source that does not answer leaves the record alone.
class FakePowerStatus : public IPowerStatus {
public:
    bool Read(PowerStatusRecord& record) override {
        ++reads;
        if (!answers)
            return false;
        record.acLineStatus = acLineStatus;
        return true;
    }

    bool answers = true;
    int acLineStatus = 1;
    int reads = 0;
};

}  // namespace quillmere::test
