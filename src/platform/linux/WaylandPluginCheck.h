#pragma once

#include <QString>
#include <QStringList>

namespace quillmere {

// Whether a start on a Wayland session has Qt's Wayland platform plugin. The package
// depends on it, but a build from source may lack it: Qt then falls back to X11 through
// Xwayland with a warning of its own, or, with no Xwayland, opens no display at all. Either
// way the user is told what is missing.
class CWaylandPluginCheck {
public:
    struct Facts {
        QString waylandDisplay;  // WAYLAND_DISPLAY
        QString sessionType;     // XDG_SESSION_TYPE
        QString platform;        // QT_QPA_PLATFORM
        // Looked for only when WaylandWanted; true otherwise.
        bool pluginFound = false;
    };

    // Said on standard error at the start when the plugin is missing.
    static constexpr const char* kMissingNotice =
        "Qt's Wayland platform plugin is not installed (on Debian: the package qt6-wayland); "
        "the program runs through Xwayland instead, where there is one";
    // Added to "no display could be opened" then.
    static constexpr const char* kNoDisplayReason =
        "Qt's Wayland platform plugin is not installed (on Debian: the package qt6-wayland) "
        "and no X server took its place";

    // The process's environment, and Qt's plugin folders searched for the plugin.
    static Facts Gather();
    // A Wayland session (a Wayland display, or the session says so) where no platform other
    // than Wayland was asked for.
    static bool WaylandWanted(const Facts& facts);
    // Wayland is wanted, and Qt's Wayland plugin is not there.
    static bool PluginMissing(const Facts& facts);
    // Whether one of these folders holds a Wayland platform plugin.
    static bool PluginIn(const QStringList& platformFolders);
    // Where Qt looks for platform plugins: QT_QPA_PLATFORM_PLUGIN_PATH, the platforms
    // folders below QT_PLUGIN_PATH's and below Qt's own plugin folder.
    static QStringList PlatformFolders();
};

}  // namespace quillmere
