#pragma once

// A real Wayland compositor for a test: sway, headless, with no Xwayland, started by
// TestEnvironment::StartSway. It speaks the wlroots protocols (output power management,
// foreign toplevel management) as on a user's desktop; swaymsg reads its state back.
//
//   TestEnvironment env;
//   SwayCompositor& sway = env.StartSway();        // WAYLAND_DISPLAY and SWAYSOCK exported
//   ... a Wayland client starts (QT_QPA_PLATFORM=wayland) ...
//   ASSERT_TRUE(sway.WaitForAppId("org.quillmere.Quillmere"));
//   EXPECT_TRUE(sway.OutputsPowered().at("HEADLESS-1"));
//
// sway refuses to run as root; as root the harness starts it in a user namespace of its
// own (unshare --user), where it is an unprivileged user that still owns the test's files.
// Its headless outputs cannot be powered down (wlroots 0.15 refuses the commit): a request
// to do so arrives, and is logged (Log), but the output stays on.

#include <map>

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace quillmere::test {

class ChildProcess;

class SwayCompositor {
public:
    // Waits for the sway the process runs, with runtimeDir as its XDG_RUNTIME_DIR, until it
    // answers on its IPC socket with an output. Throws std::runtime_error with sway's output
    // when it does not come up.
    SwayCompositor(ChildProcess& process, QString runtimeDir);

    ChildProcess& Process() { return process_; }
    // The compositor's socket, an absolute path: what WAYLAND_DISPLAY holds.
    QString Socket() const { return socket_; }
    // Its IPC socket: what SWAYSOCK holds.
    QString IpcSocket() const { return ipcSocket_; }

    // swaymsg with these arguments (a command, or -t TYPE); its standard output. Throws
    // when swaymsg cannot be run or reports a failure.
    QString Message(const QStringList& arguments) const;
    // swaymsg -r -t TYPE (get_tree, get_outputs, ...), parsed.
    QJsonValue Query(const QString& type) const;
    // The app ids of the windows in the tree, in the tree's order (a window without one
    // gives an empty text).
    QStringList AppIds() const;
    // Polls (processing events) until a window of that app id is in the tree.
    bool WaitForAppId(const QString& appId, int timeoutMs = 10000) const;
    // Each output's name and whether it is powered ("dpms" in get_outputs).
    std::map<QString, bool> OutputsPowered() const;
    // sway's debug log so far.
    QString Log() const;

    // The config the harness starts sway with, before the lines a test adds.
    static QString MinimalConfig();

private:
    ChildProcess& process_;
    QString runtimeDir_;
    QString socket_;
    QString ipcSocket_;
};

}  // namespace quillmere::test
