#pragma once

#include <QString>

#include "system/IPlatformPaths.h"

namespace quillmere {

// A base folder by the XDG rules: the variable when it holds an absolute path (a relative
// one is ignored), else $HOME followed by `underHome`; empty when HOME is not absolute
// either. QStandardPaths (Qt 6.4) takes a relative XDG_CONFIG_HOME or XDG_DATA_HOME as it
// stands, relative to the working folder, and without HOME answers "//.local/share".
QString XdgBaseFolder(const char* variable, const char* underHome);

// XDG locations: the data folder is $XDG_DATA_HOME/Quillmere (~/.local/share/Quillmere).
class CLinuxPaths : public IPlatformPaths {
public:
    std::string ExecutablePath() const override;
    std::string LocalDataFolder() const override;
    std::string TempFolder() const override;
    char Separator() const override { return '/'; }
    std::string InstalledDataFolder() const override;

    // An installed program's data folder: ../share/quillmere beside the executable's
    // folder when that folder is named bin (/usr/bin/quillmere: /usr/share/quillmere);
    // empty otherwise.
    static QString InstalledDataFolderOf(const QString& executablePath);
};

}  // namespace quillmere
