#include "platform/linux/WaylandPluginCheck.h"

#include <QDir>
#include <QLibraryInfo>

namespace quillmere {

CWaylandPluginCheck::Facts CWaylandPluginCheck::Gather() {
    Facts facts;
    facts.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    facts.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    facts.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    facts.pluginFound = PluginIn(PlatformFolders());
    return facts;
}

bool CWaylandPluginCheck::PluginMissing(const Facts& facts) {
    const bool waylandSession = !facts.waylandDisplay.isEmpty() ||
                                facts.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // QT_QPA_PLATFORM may list platforms to try in turn ("wayland;xcb").
    const bool waylandWanted =
        facts.platform.trimmed().isEmpty() || facts.platform.contains(QLatin1String("wayland"), Qt::CaseInsensitive);
    return waylandSession && waylandWanted && !facts.pluginFound;
}

bool CWaylandPluginCheck::PluginIn(const QStringList& platformFolders) {
    for (const QString& folder : platformFolders) {
        // Qt's are libqwayland-generic.so, libqwayland-egl.so, ...
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

QStringList CWaylandPluginCheck::PlatformFolders() {
    QStringList folders;
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platforms.isEmpty())
        folders << platforms;
    for (const QString& plugins : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << plugins + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

}  // namespace quillmere
