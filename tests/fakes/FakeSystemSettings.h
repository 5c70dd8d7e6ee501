#pragma once

#include <set>
#include <string>
#include <vector>

#include "system/ISystemSettings.h"

namespace quillmere::test {

// The system's settings program as the test sets it up: the pages it can show, and what
// starting the system information program gives. Records each start in order.
class FakeSystemSettings : public ISystemSettings {
public:
    bool CanOpen(SettingsPage page) const override { return openable.count(page) != 0; }
    void Open(SettingsPage page) override { opened.push_back(page); }
    Launch OpenSystemInformation() override {
        ++systemInformationStarts;
        return systemInformation;
    }

    std::set<SettingsPage> openable;
    Launch systemInformation = Launch::Started;
    std::vector<SettingsPage> opened;
    int systemInformationStarts = 0;
};

}  // namespace quillmere::test
