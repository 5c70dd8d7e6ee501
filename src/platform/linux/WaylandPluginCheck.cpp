#include "platform/linux/WaylandPluginCheck.h"

#include <QDir>
#include <QLibraryInfo>

namespace quillmere {

CWaylandPluginCheck::Facts CWaylandPluginCheck::Gather() {
    Facts facts;
    facts.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    facts.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    facts.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Every start runs this: only one that wants Wayland reads the plugin folders.
    facts.pluginFound = !WaylandWanted(facts) || PluginIn(PlatformFolders());
    return facts;
}

bool CWaylandPluginCheck::WaylandWanted(const Facts& facts) {
    const bool waylandSession = !facts.waylandDisplay.isEmpty() ||
                                facts.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // QT_QPA_PLATFORM may list platforms to try in turn ("wayland;xcb").
    const bool waylandPlatform =
        facts.platform.trimmed().isEmpty() || facts.platform.contains(QLatin1String("wayland"), Qt::CaseInsensitive);
    return waylandSession && waylandPlatform;
}

bool CWaylandPluginCheck::PluginMissing(const Facts& facts) { return WaylandWanted(facts) && !facts.pluginFound; }

bool CWaylandPluginCheck::PluginIn(const QStringList& platformFolders) {
    for (const QString& folder : platformFolders) {
        // Qt's are libqwayland-generic.so, libqwayland-egl.so, ... Matched by hand: a name
        // filter would compile a regular expression, and with it load PCRE2's half megabyte.
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            if (name.startsWith(QLatin1String("libqwayland")) && name.endsWith(QLatin1String(".so")))
                return true;
        }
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
