#pragma once

#include "system/IPlatformPaths.h"

namespace quillmere {

// The executable's path, the user's local application data folder (through the shell,
// bound at run time), the temporary folder; paths are in the system's code page.
class CWindowsPaths : public IPlatformPaths {
public:
    std::string ExecutablePath() const override;
    std::string LocalDataFolder() const override;
    std::string TempFolder() const override;
    char Separator() const override { return '\\'; }
};

}  // namespace quillmere
