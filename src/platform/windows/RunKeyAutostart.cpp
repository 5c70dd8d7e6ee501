#include "platform/windows/RunKeyAutostart.h"

#include <windows.h>

#include "frame/AutostartToggle.h"
#include "platform/windows/RegistryKey.h"

namespace quillmere {
namespace {

// Longer than any command we write; a longer value is not ours.
constexpr DWORD kCommandCapacity = 4096;

std::error_code RegistryError(LONG status) { return std::error_code(static_cast<int>(status), std::system_category()); }

}  // namespace

std::string CRunKeyAutostart::CommandFor(const std::string& programPath) {
    return "\"" + programPath + "\" " + CAutostartToggle::kArgument;
}

std::string CRunKeyAutostart::ProgramOf(const std::string& command) {
    if (!command.empty() && command.front() == '"') {
        const auto end = command.find('"', 1);
        return end == std::string::npos ? std::string() : command.substr(1, end - 1);
    }
    return command.substr(0, command.find(' '));
}

bool CRunKeyAutostart::IsEnabled(const std::string& programPath) const {
    const RegistryKey key = OpenKeyForReading(HKEY_CURRENT_USER, runKey_.c_str());
    std::string command;
    if (!key || !ReadRegistryText(key.get(), kValueName, kCommandCapacity, StoredZero::Optional, command))
        return false;
    const std::string program = ProgramOf(command);
    // File names on Windows are compared without regard to case.
    return !program.empty() && lstrcmpiA(program.c_str(), programPath.c_str()) == 0;
}

std::error_code CRunKeyAutostart::Enable(const std::string& programPath) {
    HKEY raw = nullptr;
    LONG status = RegCreateKeyExA(HKEY_CURRENT_USER, runKey_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                                  nullptr, &raw, nullptr);
    if (status != ERROR_SUCCESS)
        return RegistryError(status);
    const RegistryKey key(raw);
    const std::string command = CommandFor(programPath);
    status = RegSetValueExA(key.get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                            static_cast<DWORD>(command.size() + 1));
    return status == ERROR_SUCCESS ? std::error_code() : RegistryError(status);
}

std::error_code CRunKeyAutostart::Disable() {
    HKEY raw = nullptr;
    LONG status = RegOpenKeyExA(HKEY_CURRENT_USER, runKey_.c_str(), 0, KEY_SET_VALUE, &raw);
    if (status == ERROR_FILE_NOT_FOUND)
        return std::error_code();
    if (status != ERROR_SUCCESS)
        return RegistryError(status);
    const RegistryKey key(raw);
    status = RegDeleteValueA(key.get(), kValueName);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? std::error_code() : RegistryError(status);
}

}  // namespace quillmere
