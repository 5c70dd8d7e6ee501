#pragma once

#include <string>

#include "accessories/OsVersionCode.h"
#include "system/ISystemSettings.h"

namespace quillmere {

// The Control Panel's pages and the System Information program (MSInfo32.exe). The
// pages open on the systems whose Control Panel takes their canonical names (Windows 7
// and later); the version is read afresh at every question.
class CWindowsSystemSettings : public ISystemSettings {
public:
    bool CanOpen(SettingsPage page) const override;
    void Open(SettingsPage page) override;
    Launch OpenSystemInformation() override;

    // The running system's version, or all zeros when it cannot be read.
    static OsVersion ReadOsVersion();
    // The Control Panel command line that shows the page.
    static const char* CommandLineFor(SettingsPage page);
    // That line as it is run: the system folder's control.exe by its full, quoted path.
    static std::string QualifiedCommandLine(SettingsPage page);
    // The System Information program's path as the local machine's registry gives it:
    // the full path of HKLM Software\Microsoft\Shared Tools\MSInfo "Path", else
    // MSInfo32.exe in the folder of Software\Microsoft\Shared Tools Location "MSInfo".
    // True when a file exists there.
    static bool FindMsInfo32(std::string& path);
};

}  // namespace quillmere
