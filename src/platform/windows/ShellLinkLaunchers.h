#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "system/IDesktopLaunchers.h"

namespace quillmere {

// Desktop launchers as shell links (.lnk files) made through the component system's shell
// link object, in the current user's desktop folder.
class CShellLinkLaunchers : public IDesktopLaunchers {
public:
    // The folder the links go to; empty when it cannot be found.
    using FolderLookup = std::function<std::string()>;

    // The user's desktop folder (SHGetSpecialFolderPathA, CSIDL_DESKTOPDIRECTORY).
    CShellLinkLaunchers();
    // Another folder (tests).
    explicit CShellLinkLaunchers(FolderLookup folder);

    // OleInitialize; false with the system's last error set.
    bool Begin() override;
    void End() override;
    // "<folder>\<name>.lnk" to the target with the argument and the description, then the
    // shell is told that the desktop changed. A name that is no file name is refused.
    bool Create(const DesktopShortcut& shortcut) override;

    // The shell link itself: every step only when all before it succeeded; the result of
    // the last step run.
    static HRESULT CreateShellLink(const std::string& target, const std::string& description,
                                   const std::string& linkPath, int number);
    static std::string DesktopFolder();

private:
    FolderLookup folder_;
    int begun_ = 0;
};

}  // namespace quillmere
