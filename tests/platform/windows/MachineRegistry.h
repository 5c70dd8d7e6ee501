#pragma once

// Values the tests write in the local machine's part of the registry of Wine's prefix,
// where the program reads them, and take out again afterwards.

#include <windows.h>

#include <string>
#include <vector>

namespace quillmere::test {

struct StoredValue {
    DWORD type = REG_SZ;
    std::string bytes;
    // Bytes at the end that follow the value in memory but are not written.
    std::size_t beyond = 0;
};

inline StoredValue Text(const std::string& text) { return {REG_SZ, text + '\0'}; }
// The registry takes a zero that follows a text in memory as the text's own, so
// something else follows it here.
inline StoredValue TextWithoutZero(const std::string& text) { return {REG_SZ, text + '#', 1}; }

inline bool MachineKeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

inline bool CreateMachineKey(const std::string& path) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The key is created when missing.
inline bool WriteMachineValue(const std::string& path, const std::string& name, const StoredValue& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG result =
        RegSetValueExA(key, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(value.bytes.data()),
                       static_cast<DWORD>(value.bytes.size() - value.beyond));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

inline void DeleteMachineValue(const std::string& path, const std::string& name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    RegDeleteValueA(key, name.c_str());
    RegCloseKey(key);
}

// A key without subkeys, with its values.
inline void DeleteMachineKey(const std::string& path) { RegDeleteKeyA(HKEY_LOCAL_MACHINE, path.c_str()); }

}  // namespace quillmere::test
