#include "platform/windows/WindowsPaths.h"

#include <windows.h>

#include <shlobj.h>

#include <vector>

#include "platform/windows/ShellApi.h"

namespace quillmere {

std::string CWindowsPaths::ExecutablePath() const {
    // A full buffer means the path was cut: grow it, so a deep folder is not mistaken for
    // another one.
    for (DWORD size = 256; size <= 32768; size *= 2) {
        std::vector<char> buffer(size, '\0');
        const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), size);
        if (length == 0)
            return std::string();
        if (length < size)
            return std::string(buffer.data(), length);
    }
    return std::string();
}

std::string CWindowsPaths::LocalDataFolder() const {
    char buffer[MAX_PATH + 1] = {0};
    // A fresh binding for each lookup; a missing shell leaves the buffer empty.
    const CShellApi shell;
    if (!shell.GetSpecialFolderPath(buffer, CSIDL_LOCAL_APPDATA, true))
        buffer[0] = '\0';
    return std::string(buffer);
}

std::string CWindowsPaths::TempFolder() const {
    char buffer[MAX_PATH + 1] = {0};
    const DWORD length = GetTempPathA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer)
        return std::string();
    return std::string(buffer, length);
}

}  // namespace quillmere
