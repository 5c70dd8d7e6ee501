#pragma once

// Xfce's panel with one plugin, its status tray: a real StatusNotifierItem host (the
// plugin owns org.kde.StatusNotifierWatcher and hosts the items it registers, drawing
// their icons and showing their dbusmenu menus as the panel's own) that also takes XEmbed
// icons. The panel reads its layout from xfconfd, which runs on the environment's session
// bus with a configuration file in its XDG_CONFIG_HOME, so the machine's own panel
// settings are never read or written.
//
//   TestEnvironment env;
//   env.StartXvfb();
//   env.StartSessionBus();
//   XfcePanel panel(env);                 // xfconfd, then the panel with a host up
//   ... start a program, then panel.ItemOf(pid), panel.Tray() ...

#include <sys/types.h>

#include <QString>
#include <QStringList>

#include "harness/StatusNotifierWatcherQuery.h"
#include "harness/TestEnvironment.h"

namespace quillmere::test {

class XfcePanel {
public:
    // The status tray's window in the panel: its X id (decimal) and where it is on the
    // screen. Its width follows the icons it holds.
    struct Tray {
        QString window;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Writes the panel's configuration, starts xfconfd and the panel, and returns once the
    // watcher is on the bus with its host registered. Needs StartXvfb and StartSessionBus;
    // throws std::runtime_error (with the tool's output) when a tool is missing or does not
    // come up in time. Both are owned and stopped by the environment.
    explicit XfcePanel(TestEnvironment& env);

    // Ends the panel with its plugins (the watcher goes with it), or starts it again, as
    // a restart of the panel does.
    void Stop();
    void Start();

    // The panel's watcher, asked over the environment's session bus.
    StatusNotifierWatcherQuery Watcher() const;
    // The watcher's RegisteredStatusNotifierItems ("service/path" each); empty when no
    // watcher answers.
    QStringList RegisteredItems() const;
    // The registered item whose bus connection belongs to the process; empty when none.
    QString ItemOf(pid_t pid) const;
    // The status tray's window; an empty window when the panel shows none.
    Tray StatusTray() const;

private:
    TestEnvironment& env_;
    ChildProcess* panel_ = nullptr;
};

}  // namespace quillmere::test
