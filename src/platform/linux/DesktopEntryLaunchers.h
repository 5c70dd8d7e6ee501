#pragma once

#include <string>

#include "system/IDesktopLaunchers.h"

namespace quillmere {

// Launchers as Desktop Entry files (`<name>.desktop`) in the user's desktop folder,
// executable and marked trusted, as file managers and desktops want before they run one.
// A failure leaves errno saying why.
class CDesktopEntryLaunchers : public IDesktopLaunchers {
public:
    // userDirTool names the desktop folder when asked `userDirTool DESKTOP`.
    explicit CDesktopEntryLaunchers(std::string userDirTool = "xdg-user-dir");

    bool Begin() override { return true; }
    void End() override {}
    bool Create(const DesktopShortcut& shortcut) override;

    // The folder the tool names, else $HOME/Desktop; empty when neither is known.
    std::string DesktopFolder() const;

private:
    std::string userDirTool_;
};

}  // namespace quillmere
