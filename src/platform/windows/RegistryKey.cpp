#include "platform/windows/RegistryKey.h"

#include <algorithm>
#include <vector>

namespace quillmere {

RegistryKey OpenKeyForReading(HKEY parent, const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(parent, name, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return RegistryKey();
    return RegistryKey(key);
}

bool ReadRegistryText(HKEY key, const char* name, DWORD capacity, StoredZero zero, std::string& text) {
    if (capacity == 0)
        return false;
    std::vector<char> buffer(capacity, '\0');
    DWORD type = REG_NONE;
    DWORD size = capacity;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    size = std::min(size, capacity);
    const bool endsInZero = size > 0 && buffer[size - 1] == '\0';
    // Without its zero the text must still leave room for one.
    if (!endsInZero && (zero == StoredZero::Required || size == capacity))
        return false;
    const char* begin = buffer.data();
    text.assign(begin, std::find(begin, begin + size, '\0'));
    return true;
}

}  // namespace quillmere
