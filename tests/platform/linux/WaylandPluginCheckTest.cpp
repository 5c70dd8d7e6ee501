/*
 * Tests the two static parts of CWaylandPluginCheck apart from each other. PluginMissing is given
 * tables of plain facts, so its cases need no real session, while PluginIn searches folders built
 * in a temporary directory. The plugin files there are empty, so a match rests on the name and on
 * being a file, not on loading anything.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/linux/WaylandPluginCheck.h"

namespace quillmere::test {
namespace {

using Facts = CWaylandPluginCheck::Facts;

// Told only on a Wayland session that would use Qt's Wayland platform, and only when the
// plugin is missing.
TEST(WaylandPluginCheck, IsMissingOnlyWhereAWaylandPlatformIsWanted) {
    struct Case {
        const char* name;
        Facts facts;
        bool missing;
    };
    // The facts stand in the order Wayland display, session type, requested platform, plugin
    // found.
    const Case cases[] = {
        {"Wayland display, no platform asked for", {"wayland-0", "", "", false}, true},
        {"the session says Wayland", {"", "wayland", "", false}, true},
        {"a list that tries Wayland first", {"wayland-1", "wayland", "wayland;xcb", false}, true},
        {"the plugin is there", {"wayland-0", "wayland", "", true}, false},
        {"X11 asked for", {"wayland-0", "wayland", "xcb", false}, false},
        {"an X11 session", {"", "x11", "", false}, false},
        {"no session type, no Wayland display", {"", "", "", false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CWaylandPluginCheck::PluginMissing(c.facts), c.missing);
    }
}

TEST(WaylandPluginCheck, FindsQtsWaylandPluginsByName) {
    QTemporaryDir root;
    const QString empty = root.filePath(QStringLiteral("empty"));
    const QString xcbOnly = root.filePath(QStringLiteral("xcb"));
    const QString withWayland = root.filePath(QStringLiteral("wayland"));
    for (const QString& folder : {empty, xcbOnly, withWayland})
        ASSERT_TRUE(QDir().mkpath(folder));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    ASSERT_TRUE(QFile(xcbOnly + QStringLiteral("/libqxcb.so")).open(QIODevice::WriteOnly));
    // A folder of that name is no plugin.
    ASSERT_TRUE(QDir().mkpath(xcbOnly + QStringLiteral("/libqwayland-generic.so")));
    ASSERT_TRUE(QFile(withWayland + QStringLiteral("/libqwayland-egl.so")).open(QIODevice::WriteOnly));

    // The folder "none" is never created: a missing folder must count as holding no plugin.
    EXPECT_FALSE(CWaylandPluginCheck::PluginIn({empty, xcbOnly, root.filePath(QStringLiteral("none"))}));
    EXPECT_TRUE(CWaylandPluginCheck::PluginIn({empty, withWayland}));
}

}  // namespace
}  // namespace quillmere::test
