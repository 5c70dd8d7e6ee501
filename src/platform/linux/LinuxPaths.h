#pragma once

#include "settings/IPlatformPaths.h"

namespace quillmere {

// XDG locations: the data folder is $XDG_DATA_HOME/Quillmere (~/.local/share/Quillmere).
class CLinuxPaths : public IPlatformPaths {
public:
    std::string ExecutablePath() const override;
    std::string LocalDataFolder() const override;
    std::string TempFolder() const override;
    char Separator() const override { return '/'; }
};

}  // namespace quillmere
