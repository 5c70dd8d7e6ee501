/*
 * Runs a real xfce4-panel with only a status tray, and finds that tray on the screen. The
 * constructor works in a fixed order: the panel's settings are written, then xfconfd is started to
 * serve them, then Start() brings up the panel and waits for its tray to become a host. Stop() and
 * Start() can then replace the panel while xfconfd keeps running. Questions about items go to a
 * fresh watcher query, while StatusTray() looks at the X windows through xdotool and xwininfo.
 */
#include "harness/XfcePanel.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <stdexcept>

namespace quillmere::test {
namespace {

const QString kXfconf = QStringLiteral("org.xfce.Xfconf");

// One panel at the bottom, a fifth of the screen wide, holding the status tray alone.
const char kPanelConfiguration[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=8;x=0;y=0"/>
      <property name="length" type="uint" value="20"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)";

// Where D-Bus activation would find xfconfd; the private bus activates nothing.
QString XfconfdPath() {
    // The service file names the daemon's path, which differs between distributions.
    // "Exec=/usr/lib/xfconfd" at the start of any line gives /usr/lib/xfconfd; arguments after a
    // blank are dropped.
    QFile service(QStringLiteral("/usr/share/dbus-1/services/org.xfce.Xfconf.service"));
    if (service.open(QIODevice::ReadOnly)) {
        static const QRegularExpression exec(QStringLiteral("^Exec=(\\S+)"), QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = exec.match(QString::fromUtf8(service.readAll()));
        if (m.hasMatch())
            return m.captured(1);
    }
    throw std::runtime_error("XfcePanel: xfconfd is missing (apt-get install xfconf)");
}

// Needs at least the program's name in argv. Exit code and timeout are not reported: a program
// that cannot start gives an empty string, which StatusTray() takes as nothing found.
QString Run(const QStringList& argv) {
    QProcess process;
    process.start(argv.first(), argv.mid(1));
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

XfcePanel::XfcePanel(TestEnvironment& env) : env_(env) {
    if (env_.Display().isEmpty() || env_.SessionBusAddress().isEmpty())
        throw std::runtime_error("XfcePanel: call StartXvfb() and StartSessionBus() first");
    if (FindProgram(QStringLiteral("xfce4-panel")).isEmpty())
        throw std::runtime_error("XfcePanel: xfce4-panel is missing (apt-get install xfce4-panel)");
    // The path below the configuration home where xfconfd looks for a channel's XML file, named
    // after the channel.
    const QString folder = env_.ConfigHome() + QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml");
    QFile file(folder + QStringLiteral("/xfce4-panel.xml"));
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(kPanelConfiguration) < 0)
        throw std::runtime_error("XfcePanel: cannot write " + file.fileName().toStdString());
    // The file object lives until the constructor ends, so it is closed by hand to have the
    // settings on disk before xfconfd starts.
    file.close();

    ChildProcess& xfconfd = env_.StartProcess({XfconfdPath()});
    // The panel reads its settings over the bus, so it must not start before xfconfd owns its name
    // there.
    if (!WaitWhileRunning(xfconfd, [this] { return Watcher().NameOwned(kXfconf); }))
        throw ChildFailure(QStringLiteral("xfconfd did not take %1").arg(kXfconf), xfconfd);
    Start();
}

// Serves the first start and a restart after Stop(). A second panel beside a running one is
// refused, as panel_ can follow just one process.
void XfcePanel::Start() {
    if (panel_ && panel_->IsRunning())
        throw std::runtime_error("XfcePanel: the panel is running already");
    // No window manager runs in a test's world: the panel must not wait for one.
    panel_ = &env_.StartProcess({QStringLiteral("xfce4-panel"), QStringLiteral("--disable-wm-check")});
    if (!WaitWhileRunning(*panel_, [this] { return Watcher().IsHostRegistered(); }))
        throw ChildFailure(QStringLiteral("xfce4-panel's status tray registered no host"), *panel_);
}

// Does nothing before the first start. panel_ stays set afterwards, and Start() asks it whether
// the process still runs.
void XfcePanel::Stop() {
    if (panel_)
        panel_->Stop();
}

StatusNotifierWatcherQuery XfcePanel::Watcher() const { return StatusNotifierWatcherQuery(env_.SessionBusAddress()); }

QStringList XfcePanel::RegisteredItems() const { return Watcher().RegisteredItems(); }

QString XfcePanel::ItemOf(pid_t pid) const { return Watcher().ItemOf(pid); }

// Finds the plugin's window in two steps: xdotool lists the visible panel windows, then xwininfo
// prints the tree below each until a line matches the plugin.
XfcePanel::Tray XfcePanel::StatusTray() const {
    // The plugin runs in the panel's wrapper process; its window sits in the panel's.
    static const QRegularExpression plugin(
        QStringLiteral("^\\s+(0x[0-9a-fA-F]+) \"[^\"]*\": \\(\"wrapper-2\\.0\" "
                       "\"[^\"]*\"\\)\\s+(\\d+)x(\\d+)\\S*\\s+\\+(-?\\d+)\\+(-?\\d+)"),
        QRegularExpression::MultilineOption);
    const QStringList panels =
        Run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--classname"), QStringLiteral("^xfce4-panel$")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& panel : panels) {
        const QRegularExpressionMatch m =
            plugin.match(Run({QStringLiteral("xwininfo"), QStringLiteral("-tree"), QStringLiteral("-id"), panel}));
        // A line such as 0x1a00007 "": ("wrapper-2.0" "Wrapper-2.0") 32x32+0+0 +512+736 gives the
        // id 27262983 in decimal, the position 512, 736 and the size 32 by 32. The first offset is
        // relative to the parent and skipped; the second is the place on the screen.
        if (m.hasMatch())
            return Tray{QString::number(m.captured(1).toULongLong(nullptr, 16)), m.captured(4).toInt(),
                        m.captured(5).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    }
    // No panel is visible yet, or none holds the plugin's window; the caller gets a default Tray
    // rather than an exception.
    return Tray{};
}

}  // namespace quillmere::test
