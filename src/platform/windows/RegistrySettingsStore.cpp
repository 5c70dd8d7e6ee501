#include "platform/windows/RegistrySettingsStore.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/windows/RegistryKey.h"

namespace quillmere {
namespace {

RegistryKey CreateSubKey(HKEY parent, const std::string& name) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return RegistryKey();
    return RegistryKey(key);
}

// Software\<company>\<application>\<section>, each level created when missing; reads
// create the key too, so the store looks the same whichever comes first.
RegistryKey OpenSection(const std::string& company, const std::string& application, const std::string& section) {
    HKEY software = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ | KEY_WRITE, &software) != ERROR_SUCCESS)
        return RegistryKey();
    const RegistryKey softwareKey(software);
    const RegistryKey companyKey = CreateSubKey(softwareKey.get(), company);
    if (!companyKey)
        return RegistryKey();
    const RegistryKey applicationKey = CreateSubKey(companyKey.get(), application);
    if (!applicationKey)
        return RegistryKey();
    return CreateSubKey(applicationKey.get(), section);
}

}  // namespace

CRegistrySettingsStore::CRegistrySettingsStore(const std::string& company, const std::string& application)
    : company_(company), application_(application) {}

int CRegistrySettingsStore::ReadInt(const std::string& section, const std::string& entry, int defaultValue) {
    const RegistryKey key = OpenSection(company_, application_, section);
    if (!key)
        return defaultValue;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExA(key.get(), entry.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return defaultValue;
    // The stored 32 bits read back signed: a stored -1 stays -1.
    std::int32_t signedValue = 0;
    std::memcpy(&signedValue, &value, sizeof signedValue);
    return signedValue;
}

bool CRegistrySettingsStore::WriteInt(const std::string& section, const std::string& entry, int value) {
    const RegistryKey key = OpenSection(company_, application_, section);
    if (!key)
        return false;
    const std::int32_t signedValue = value;
    DWORD bits = 0;
    std::memcpy(&bits, &signedValue, sizeof bits);
    return RegSetValueExA(key.get(), entry.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bits), sizeof bits) ==
           ERROR_SUCCESS;
}

std::string CRegistrySettingsStore::ReadString(const std::string& section, const std::string& entry,
                                               const std::string& defaultValue) {
    const RegistryKey key = OpenSection(company_, application_, section);
    if (!key)
        return defaultValue;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key.get(), entry.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultValue;
    // Another writer may lengthen the value between the size query and the read: ask again,
    // a few times at most.
    for (int attempt = 0; attempt < 3 && type == REG_SZ; ++attempt) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 1, '\0');
        const LONG result =
            RegQueryValueExA(key.get(), entry.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        if (result == ERROR_MORE_DATA)
            continue;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            break;
        // The text ends at its zero; a value stored without one ends at its size.
        const char* begin = buffer.data();
        const char* end = begin + std::min<std::size_t>(size, buffer.size() - 1);
        return std::string(begin, std::find(begin, end, '\0'));
    }
    return defaultValue;
}

bool CRegistrySettingsStore::WriteString(const std::string& section, const std::string& entry,
                                         const std::string& value) {
    const RegistryKey key = OpenSection(company_, application_, section);
    if (!key)
        return false;
    // The text and its terminating zero.
    const std::size_t size = std::strlen(value.c_str()) + 1;
    if (size > MAXDWORD)
        return false;
    return RegSetValueExA(key.get(), entry.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(size)) == ERROR_SUCCESS;
}

}  // namespace quillmere
