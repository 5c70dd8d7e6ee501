#pragma once

#include <string>
#include <system_error>

#include "system/IAutostart.h"

namespace quillmere::test {

// The system's log-on list in memory; a failure, when set, refuses every change.
class FakeAutostart : public IAutostart {
public:
    bool IsEnabled(const std::string& programPath) const override { return enabled && path == programPath; }
    std::error_code Enable(const std::string& programPath) override {
        if (failure)
            return failure;
        enabled = true;
        path = programPath;
        return {};
    }
    std::error_code Disable() override {
        if (failure)
            return failure;
        enabled = false;
        return {};
    }

    bool enabled = false;
    std::string path;
    std::error_code failure;
};

}  // namespace quillmere::test
