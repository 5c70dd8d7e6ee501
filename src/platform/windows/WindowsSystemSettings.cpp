#include "platform/windows/WindowsSystemSettings.h"

#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>

#include <cstring>

#include "platform/windows/MachineCalls.h"
#include "platform/windows/RegistryKey.h"

namespace quillmere {
namespace {

constexpr char kMsInfoKey[] = "Software\\Microsoft\\Shared Tools\\MSInfo";
constexpr char kSharedToolsLocationKey[] = "Software\\Microsoft\\Shared Tools Location";
constexpr char kMsInfoFile[] = "MSInfo32.exe";

}  // namespace

bool CWindowsSystemSettings::CanOpen(SettingsPage) const {
    return OsVersionCode(ReadOsVersion()) >= kFirstCodeWithSettingsPages;
}

void CWindowsSystemSettings::Open(SettingsPage page) {
    // The Control Panel reports a page it does not know itself.
    CurrentMachineCalls().winExec(QualifiedCommandLine(page).c_str(), SW_SHOWNORMAL);
}

std::string CWindowsSystemSettings::QualifiedCommandLine(SettingsPage page) {
    // WinExec looks for a bare "control.exe" in the program's folder and the working folder
    // before the system's: the system folder's own, by its full path, is the one meant.
    std::string line = CommandLineFor(page);
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return line;
    const std::string program = "control.exe";
    return "\"" + std::string(folder, length) + "\\" + program + "\"" + line.substr(program.size());
}

ISystemSettings::Launch CWindowsSystemSettings::OpenSystemInformation() {
    std::string path;
    if (!FindMsInfo32(path))
        return Launch::NotFound;
    const HINSTANCE result =
        CurrentMachineCalls().shellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values up to 32 are the shell's error codes.
    return reinterpret_cast<INT_PTR>(result) > 32 ? Launch::Started : Launch::NotStarted;
}

OsVersion CWindowsSystemSettings::ReadOsVersion() {
    const MachineCalls& calls = CurrentMachineCalls();
    OSVERSIONINFOA basic{};
    basic.dwOSVersionInfoSize = sizeof basic;
    if (!calls.getVersionExA(&basic))
        return OsVersion{};
    OsVersion version{basic.dwPlatformId, basic.dwMajorVersion, basic.dwMinorVersion, basic.dwBuildNumber};
    // Windows 2000 and later also fill the extended structure (older ones refuse its
    // size); where they do, its answer is the one kept.
    if (basic.dwPlatformId == VER_PLATFORM_WIN32_NT && basic.dwMajorVersion >= 5) {
        OSVERSIONINFOEXA extended{};
        extended.dwOSVersionInfoSize = sizeof extended;
        if (calls.getVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended)))
            version = OsVersion{extended.dwPlatformId, extended.dwMajorVersion, extended.dwMinorVersion,
                                extended.dwBuildNumber};
    }
    return version;
}

const char* CWindowsSystemSettings::CommandLineFor(SettingsPage page) {
    switch (page) {
    case SettingsPage::PowerOptions: return "control.exe /name Microsoft.PowerOptions";
    case SettingsPage::SystemInformation: return "control.exe /name Microsoft.System";
    case SettingsPage::AdminTools: return "control.exe /name Microsoft.AdministrativeTools";
    case SettingsPage::ScreenSaver: return "control.exe desk.cpl,screensaver,@screensaver";
    case SettingsPage::Personalization: return "control.exe /name Microsoft.Personalization";
    case SettingsPage::DisplaySettings: return "control.exe desk.cpl,Settings,@Settings";
    case SettingsPage::DesktopBackground: return "control.exe /name Microsoft.Personalization /page pageWallpaper";
    }
    return "control.exe";
}

bool CWindowsSystemSettings::FindMsInfo32(std::string& path) {
    path.clear();
    std::string found;
    bool read = false;
    if (const RegistryKey key = OpenKeyForReading(HKEY_LOCAL_MACHINE, kMsInfoKey))
        read = ReadRegistryText(key.get(), "Path", MAX_PATH, StoredZero::Required, found);
    if (!read) {
        const RegistryKey key = OpenKeyForReading(HKEY_LOCAL_MACHINE, kSharedToolsLocationKey);
        std::string folder;
        // Without a folder the file name alone would be looked for in the working folder,
        // which is not where the system keeps the program.
        if (!key || !ReadRegistryText(key.get(), "MSInfo", MAX_PATH, StoredZero::Required, folder) || folder.empty())
            return false;
        char joined[MAX_PATH] = {};
        std::memcpy(joined, folder.data(), folder.size());
        // A path too long for the file name would otherwise leave the folder itself.
        if (!PathAppendA(joined, kMsInfoFile))
            return false;
        found = joined;
    }
    path = found;
    return PathFileExistsA(path.c_str()) != FALSE;
}

}  // namespace quillmere
