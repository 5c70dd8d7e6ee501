/*
 * Finds a running sway through the sockets it leaves in its runtime folder, then reads its state
 * back by running swaymsg. The constructor polls until sway answers and fills in both socket
 * paths. Message needs the IPC path, Query parses what Message returns, and the window and output
 * questions are built on Query, so a swaymsg failure reaches their callers as an exception. The
 * process belongs to the caller and is watched here for its log and whether it still runs.
 */
#include "harness/SwayCompositor.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

#include "harness/ChildProcess.h"

namespace quillmere::test {
namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kMessageTimeoutMs = 10000;

// Handling events lets Qt code in the test's own process go on while a wait loop holds the thread.
void Rest() {
    QCoreApplication::processEvents();
    QThread::msleep(20);
}

QString Tail(const QString& text) {
    constexpr int kMax = 3000;
    return text.size() > kMax ? QStringLiteral("...") + text.right(kMax) : text;
}

// Every node of the tree that is a window (tiled or floating: it has a shell), depth first.
void CollectAppIds(const QJsonObject& node, QStringList& appIds) {
    if (node.contains(QStringLiteral("shell")))
        appIds << node.value(QStringLiteral("app_id")).toString();
    // Tiled children come before floating ones at each node, which fixes the order of the list.
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(QLatin1String(children)).toArray())
            CollectAppIds(child.toObject(), appIds);
    }
}

}  // namespace

QString SwayCompositor::MinimalConfig() {
    // No Xwayland: the clients under test must speak Wayland themselves.
    return QStringLiteral("xwayland disable\n");
}

SwayCompositor::SwayCompositor(ChildProcess& process, QString runtimeDir)
    : process_(process), runtimeDir_(std::move(runtimeDir)) {
    QElapsedTimer timer;
    timer.start();
    const QDir folder(runtimeDir_);
    for (;;) {
        // Sockets are not regular files, so QDir::Files would not list them.
        const QStringList displays = folder.entryList({QStringLiteral("wayland-*")}, QDir::System);
        const QStringList ipcs = folder.entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System);
        QStringList sockets;
        for (const QString& name : displays) {
            if (!name.endsWith(QStringLiteral(".lock")))
                sockets << name;
        }
        // The socket files appear before sway is ready, so a round counts as success when
        // get_outputs also names an output.
        if (!sockets.isEmpty() && !ipcs.isEmpty()) {
            socket_ = folder.filePath(sockets.first());
            ipcSocket_ = folder.filePath(ipcs.first());
            // Run directly and not through Message, which throws: a failure here means another
            // round.
            QProcess probe;
            probe.start(QStringLiteral("swaymsg"), {QStringLiteral("-s"), ipcSocket_, QStringLiteral("-r"),
                                                    QStringLiteral("-t"), QStringLiteral("get_outputs")});
            if (probe.waitForFinished(kMessageTimeoutMs) && probe.exitCode() == 0 &&
                !QJsonDocument::fromJson(probe.readAllStandardOutput()).array().isEmpty())
                return;
        }
        // Looked at between rounds, so a probe begun at 19 s may still use its own 10 s first.
        if (!process_.IsRunning() || timer.elapsed() > kStartTimeoutMs)
            throw std::runtime_error(
                QStringLiteral("sway did not come up (%1). Its output:\n%2")
                    .arg(process_.IsRunning() ? QStringLiteral("still running") : QStringLiteral("exited"),
                         Tail(process_.LogText()))
                    .toStdString());
        Rest();
    }
}

// The -s option ties the call to this sway, whatever SWAYSOCK says. A swaymsg that cannot start
// also makes waitForFinished false, and so throws.
QString SwayCompositor::Message(const QStringList& arguments) const {
    QProcess swaymsg;
    swaymsg.start(QStringLiteral("swaymsg"), QStringList{QStringLiteral("-s"), ipcSocket_} + arguments);
    if (!swaymsg.waitForFinished(kMessageTimeoutMs) || swaymsg.exitStatus() != QProcess::NormalExit ||
        swaymsg.exitCode() != 0)
        throw std::runtime_error("swaymsg " + arguments.join(' ').toStdString() +
                                 " failed: " + QString::fromUtf8(swaymsg.readAllStandardError()).toStdString() +
                                 QString::fromUtf8(swaymsg.readAllStandardOutput()).toStdString());
    return QString::fromUtf8(swaymsg.readAllStandardOutput());
}

// get_tree gives an object and get_outputs an array. Output that is not JSON comes back as an
// empty object.
QJsonValue SwayCompositor::Query(const QString& type) const {
    const QJsonDocument document =
        QJsonDocument::fromJson(Message({QStringLiteral("-r"), QStringLiteral("-t"), type}).toUtf8());
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

QStringList SwayCompositor::AppIds() const {
    QStringList appIds;
    CollectAppIds(Query(QStringLiteral("get_tree")).toObject(), appIds);
    return appIds;
}

// The tree is read before the clock, so a window already there is found even with a time-out of 0.
bool SwayCompositor::WaitForAppId(const QString& appId, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (!AppIds().contains(appId)) {
        if (timer.elapsed() > timeoutMs)
            return false;
        Rest();
    }
    return true;
}

std::map<QString, bool> SwayCompositor::OutputsPowered() const {
    std::map<QString, bool> powered;
    for (const QJsonValue output : Query(QStringLiteral("get_outputs")).toArray()) {
        const QJsonObject object = output.toObject();
        powered[object.value(QStringLiteral("name")).toString()] = object.value(QStringLiteral("dpms")).toBool();
    }
    return powered;
}

QString SwayCompositor::Log() const { return process_.LogText(); }

}  // namespace quillmere::test
