#include "platform/linux/LinuxProxySettings.h"

#include <QStringList>

#include "platform/linux/GioProxySettings.h"
#include "platform/linux/KdeProxySettings.h"
#include "platform/linux/LinuxPaths.h"

namespace quillmere {

bool IsKdeDesktop(const QString& currentDesktops) {
    return currentDesktops.split(QLatin1Char(':')).contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

std::unique_ptr<IProxySettings> MakeLinuxProxySettings() {
    if (IsKdeDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
        const QString config = XdgBaseFolder("XDG_CONFIG_HOME", "/.config");
        return std::make_unique<CKdeProxySettings>(config.isEmpty() ? QString()
                                                                    : config + QStringLiteral("/kioslaverc"));
    }
    return std::make_unique<CGioProxySettings>();
}

}  // namespace quillmere
