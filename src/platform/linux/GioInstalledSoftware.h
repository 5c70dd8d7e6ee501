#pragma once

#include <QString>
#include <string>
#include <vector>

#include "system/IInstalledSoftware.h"

namespace quillmere {

// The installed applications as the desktop lists them, through GIO's application info in
// the GIO module (see ForEachShownApplication): the user's own entries, the system's, and
// the desktop's rules for which to show. Where the module cannot be loaded, the desktop
// entries as CDesktopEntrySoftware reads them.
class CGioInstalledSoftware : public IInstalledSoftware {
public:
    // modulePath: the GIO module; empty for the program's own.
    explicit CGioInstalledSoftware(QString modulePath = QString()) : modulePath_(std::move(modulePath)) {}

    std::vector<std::string> ReadNames() const override;

private:
    QString modulePath_;
};

}  // namespace quillmere
