#pragma once

#include <string>

#include "settings/AppTitle.h"
#include "system/IAutostart.h"

namespace quillmere {

class IFileSystem;

// Our entry in the XDG autostart folder: `$XDG_CONFIG_HOME/autostart/<desktop id>.desktop`
// (`~/.config/autostart` without the variable), under the desktop id the installed
// program uses. One marked Hidden=true is switched off. The file system outlives this.
class CXdgAutostart : public IAutostart {
public:
    static constexpr const char* kDesktopId = kDesktopEntryId;

    explicit CXdgAutostart(const IFileSystem& files);

    bool IsEnabled(const std::string& programPath) const override;
    std::error_code Enable(const std::string& programPath) override;
    std::error_code Disable() override;

    // The entry's path, read from the environment each time; empty when neither
    // XDG_CONFIG_HOME nor HOME gives an absolute folder.
    static std::string EntryPath();
    // The entry that starts the program at this path in the notification area.
    static std::string EntryText(const std::string& programPath);

private:
    const IFileSystem& files_;
};

}  // namespace quillmere
