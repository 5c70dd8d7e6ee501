#include "platform/windows/WindowsSystemErrors.h"

#include <windows.h>

namespace quillmere {

unsigned CWindowsSystemErrors::LastErrorCode() const { return GetLastError(); }

std::string CWindowsSystemErrors::MessageFor(unsigned code) const {
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, LANG_USER_DEFAULT, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length && text ? std::string(text, length) : std::string();
    if (text)
        LocalFree(text);
    return message;
}

}  // namespace quillmere
