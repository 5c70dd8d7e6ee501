#include "platform/windows/RegistryInstalledSoftware.h"

#include "platform/windows/RegistryKey.h"

namespace quillmere {
namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// Room for the longest key name the registry allows, and its zero.
constexpr DWORD kSubkeyNameChars = 256;
constexpr DWORD kDisplayNameBytes = 256;

}  // namespace

std::vector<std::string> CRegistryInstalledSoftware::ReadNames() const {
    const RegistryKey uninstall = OpenKeyForReading(HKEY_LOCAL_MACHINE, kUninstallKey);
    if (!uninstall)
        return {};
    return NamesUnder(uninstall.get());
}

std::vector<std::string> CRegistryInstalledSoftware::NamesUnder(HKEY uninstall) {
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char subkey[kSubkeyNameChars] = {};
        DWORD length = kSubkeyNameChars;
        const LONG result = RegEnumKeyExA(uninstall, index, subkey, &length, nullptr, nullptr, nullptr, nullptr);
        // A key deleted while it is read answers this at every index, for ever.
        if (result == ERROR_NO_MORE_ITEMS || result == ERROR_KEY_DELETED)
            break;
        if (result != ERROR_SUCCESS)
            continue;
        const RegistryKey entry = OpenKeyForReading(uninstall, subkey);
        std::string name;
        if (entry && ReadRegistryText(entry.get(), "DisplayName", kDisplayNameBytes, StoredZero::Optional, name))
            names.push_back(name);
    }
    return names;
}

}  // namespace quillmere
