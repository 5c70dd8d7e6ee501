#pragma once

#include <string>
#include <vector>

#include "system/IInstalledSoftware.h"

namespace quillmere::test {

// The system's list of installed programs as the test sets it; counts its reads.
class FakeInstalledSoftware : public IInstalledSoftware {
public:
    std::vector<std::string> ReadNames() const override {
        ++reads;
        return names;
    }
    std::vector<std::string> names;
    mutable int reads = 0;
};

}  // namespace quillmere::test
