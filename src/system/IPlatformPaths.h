#pragma once

#include <string>

namespace quillmere {

// Where the platform keeps things; the path rules built on these live in CAppSettings.
class IPlatformPaths {
public:
    virtual ~IPlatformPaths() = default;
    // The full path of the running executable.
    virtual std::string ExecutablePath() const = 0;
    // The user's local application data folder, created if missing; empty when the
    // lookup fails.
    virtual std::string LocalDataFolder() const = 0;
    // The folder for temporary files.
    virtual std::string TempFolder() const = 0;
    // The platform's path separator ('\\' on Windows, '/' elsewhere).
    virtual char Separator() const = 0;
    // Where an installed copy of the program keeps its read-only data (the tips), when
    // that is not beside the executable; empty when there is no such folder.
    virtual std::string InstalledDataFolder() const { return std::string(); }
};

}  // namespace quillmere
