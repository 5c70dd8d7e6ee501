#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace quillmere {

// An open registry key, closed when it goes out of scope.
struct RegistryKeyCloser {
    void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;

// The subkey opened with KEY_READ in the program's own registry view; empty when it
// cannot be opened.
RegistryKey OpenKeyForReading(HKEY parent, const char* name);

// Whether a text value must be stored with its terminating zero to count as read.
enum class StoredZero { Required, Optional };

// A text value (REG_SZ, or REG_EXPAND_SZ left unexpanded) that fits, with its terminating
// zero, in `capacity` bytes; the text ends at its first zero. False, leaving `text`
// alone, when the value is missing, of another type or too long, or has no terminating
// zero where one is required. A value stored without one is never read past its end.
bool ReadRegistryText(HKEY key, const char* name, DWORD capacity, StoredZero zero, std::string& text);

}  // namespace quillmere
