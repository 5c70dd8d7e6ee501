#pragma once

// The private world of one integration test: a temporary home with its XDG folders, and
// on request a private X display, private system and session buses, and python-dbusmock
// peers on them. Children (the real build/bin/quillmere too) inherit all of it through the
// process environment.
//
//   TEST(Power, ShutDownGoesToLogind) {
//       quillmere::test::TestEnvironment env;        // temp HOME, XDG_*, TMPDIR, ...
//       env.StartSystemBus();
//       auto logind = env.StartLogind(R"({"CanPowerOff": "challenge"})");
//       ... code under test ...
//       EXPECT_EQ(logind.CallStrings("PowerOff"), std::vector<std::string>{"PowerOff(true)"});
//   }                                                // everything stopped, environment restored
//
// Rules of use:
// - One TestEnvironment at a time in a process (a second throws). Create a QCoreApplication
//   (or QApplication) in main before the first one: the mock handles use QtDBus.
// - Every Start... throws std::runtime_error with a clear text when a tool is missing
//   (Xvfb, dbus-daemon, /usr/bin/python3 with dbusmock) or does not come up in time; the
//   message carries the tool's own output. Under GoogleTest that fails the test.
// - WAYLAND_DISPLAY and SWAYSOCK stay unset until StartSway.
// - Until StartSystemBus / StartSessionBus, DBUS_SYSTEM_BUS_ADDRESS and
//   DBUS_SESSION_BUS_ADDRESS name a socket that does not exist, so nothing can reach the
//   machine's real buses; DISPLAY and WAYLAND_DISPLAY are unset until StartXvfb.
// - In-process code must open its bus by the address in the environment at the moment it
//   connects (QDBusConnection::connectToBus(address, name)): the shared
//   QDBusConnection::systemBus()/sessionBus() keep the first bus of the process for good,
//   which is a dead one from the second environment on.

#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "harness/ChildProcess.h"
#include "harness/MockPeer.h"
#include "harness/SwayCompositor.h"

namespace quillmere::test {

class TestEnvironment {
public:
    enum class Bus { System, Session };

    // Makes the temporary tree and sets, in the process environment: HOME, XDG_CONFIG_HOME
    // (HOME/.config), XDG_DATA_HOME (HOME/.local/share), XDG_CACHE_HOME (HOME/.cache),
    // XDG_RUNTIME_DIR (mode 0700), TMPDIR, QUILLMERE_SYSFS_ROOT (an empty folder with an
    // empty power/ folder, so nothing ever writes the real /sys/power/state or the real
    // clock's wake alarm, nor reads the real power supplies), the two dead bus addresses;
    // unsets DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_ID, XDG_CURRENT_DESKTOP,
    // XDG_SESSION_DESKTOP, DESKTOP_SESSION, DBUS_STARTER_ADDRESS, DBUS_STARTER_BUS_TYPE,
    // WAYLAND_SOCKET, SWAYSOCK and SESSION_MANAGER (a program would join the desktop's own session manager, which can
    // save or end it).
    TestEnvironment();
    // Stops every child in the reverse order of starting (each one's whole process group),
    // restores every variable it set or unset, and removes the temporary tree.
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // Xvfb -displayfd -noreset -nolisten tcp: the server picks a free display itself (its
    // lock files make that safe between tests running in parallel); returns once the
    // display accepts connections, with DISPLAY exported (":N").
    void StartXvfb();
    // sway headless (see SwayCompositor.h) with its own runtime folder and a minimal config
    // (no Xwayland) followed by the lines given (key bindings, say); returns once it
    // answers, with WAYLAND_DISPLAY (the absolute path of its socket) and SWAYSOCK exported.
    // Once per environment.
    SwayCompositor& StartSway(const QString& extraConfig = QString());
    // dbus-daemon --nofork with <type>system</type> (or session) and an allow-all policy,
    // listening in the temporary tree; exports DBUS_SYSTEM_BUS_ADDRESS
    // (DBUS_SESSION_BUS_ADDRESS). Once per environment each.
    void StartSystemBus();
    void StartSessionBus();

    // /usr/bin/python3 -m dbusmock --system -t logind [-p parametersJson], e.g.
    // R"({"CanPowerOff": "no", "CanHibernate": "na"})". Needs StartSystemBus. Returns once
    // org.freedesktop.login1 is owned; the handle is on /org/freedesktop/login1, interface
    // org.freedesktop.login1.Manager.
    MockPeer StartLogind(const QString& parametersJson = QString());
    // Any dbusmock template: busName/objectPath say what to wait for and where the mock
    // object is (e.g. Bus::System, "upower", "org.freedesktop.UPower",
    // "/org/freedesktop/UPower", "org.freedesktop.UPower").
    MockPeer StartTemplate(Bus bus, const QString& templateName, const QString& busName, const QString& objectPath,
                           const QString& interface, const QString& parametersJson = QString());
    // A plain object: python3 -m dbusmock NAME PATH IFACE on the session bus (needs
    // StartSessionBus), with no methods until AddMethod.
    MockPeer StartSessionObject(const QString& busName, const QString& objectPath, const QString& interface);
    MockPeer StartObject(Bus bus, const QString& busName, const QString& objectPath, const QString& interface);

    // Any other program (the real binary, trayer, a test client), owned and stopped like
    // the rest. The reference stays valid until the environment ends.
    ChildProcess& StartProcess(const QStringList& argv);

    // Replaces the program's settings file (Quillmere/Quillmere.conf below ConfigHome) with
    // the text, before the program starts; empty text leaves no file, as on a first start.
    void WriteProgramSettings(const QString& text) const;
    // The settings that keep the tip of the day away at start-up, whose modal window would
    // otherwise wait for a user at every fresh start.
    static QString TipOffAtStartUp() { return QStringLiteral("[Tip]\nStartUp=1\n"); }

    // Sets or unsets a variable for the rest of the test; the destructor restores it.
    void SetVariable(const char* name, const QString& value);
    void UnsetVariable(const char* name);

    QString Root() const;  // the temporary tree; child logs are in Root()/logs
    QString Home() const;
    QString ConfigHome() const;
    QString DataHome() const;
    QString CacheHome() const;
    QString RuntimeDir() const;
    QString TempDir() const;
    QString SysfsRoot() const;
    QString Display() const { return display_; }                    // empty before StartXvfb
    SwayCompositor* Sway() const { return sway_.get(); }            // none before StartSway
    QString SystemBusAddress() const { return systemBusAddress_; }  // empty before StartSystemBus
    QString SessionBusAddress() const { return sessionBusAddress_; }

private:
    QString StartBus(const char* type);
    MockPeer StartMock(Bus bus, const QStringList& args, const QString& busName, const QString& objectPath,
                       const QString& interface);
    QString AddressOf(Bus bus) const;
    QString NewLogPath(const QString& stem);
    void Remember(const char* name);
    void RestoreVariables();

    QTemporaryDir dir_;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved_;
    std::deque<std::unique_ptr<ChildProcess>> children_;
    QString display_;
    std::unique_ptr<SwayCompositor> sway_;
    QString systemBusAddress_;
    QString sessionBusAddress_;
    int logSerial_ = 0;
};

}  // namespace quillmere::test
