#pragma once

#include "system/ISettingsStore.h"

namespace quillmere {

// The settings store in the current user's registry: every section is the key
// HKEY_CURRENT_USER\Software\<company>\<application>\<section>, created on first use, and
// every entry a value of it (integers as REG_DWORD, strings as REG_SZ). A section key that
// cannot be opened or created gives the defaults, and writes to it fail.
class CRegistrySettingsStore : public ISettingsStore {
public:
    CRegistrySettingsStore(const std::string& company, const std::string& application);

    int ReadInt(const std::string& section, const std::string& entry, int defaultValue) override;
    bool WriteInt(const std::string& section, const std::string& entry, int value) override;
    std::string ReadString(const std::string& section, const std::string& entry,
                           const std::string& defaultValue) override;
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value) override;

private:
    std::string company_;
    std::string application_;
};

}  // namespace quillmere
