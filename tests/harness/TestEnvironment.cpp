#include "harness/TestEnvironment.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quillmere::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStartTimeoutMs = 20000;
constexpr const char* kPython = "/usr/bin/python3";

std::atomic<bool> g_active{false};

std::runtime_error Failure(const QString& text) { return std::runtime_error(text.toStdString()); }

void MakeFolder(const QString& path, mode_t mode = 0755) {
    if (!QDir().mkpath(path))
        throw Failure("TestEnvironment: cannot create " + path);
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// One line the child writes on the pipe (the display number, the bus address), read
// until a line feed, end of file, the child's end or the time-out.
QString ReadLine(int fd, int timeoutMs, ChildProcess& child) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QByteArray line;
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 50);
        if (ready > 0) {
            char c = 0;
            const ssize_t n = ::read(fd, &c, 1);
            if (n <= 0 || c == '\n')
                break;
            line += c;
        } else if (ready == 0 && !child.IsRunning()) {
            break;
        }
    }
    return QString::fromLocal8Bit(line).trimmed();
}

bool CanConnectUnix(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Polls the bus until the name has an owner, on a connection of its own.
bool WaitForName(const QString& address, const QString& name, ChildProcess& owner) {
    static std::atomic<int> serial{0};
    const QString connectionName = QStringLiteral("quillmere-testenv-wait-%1").arg(++serial);
    bool owned = false;
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, connectionName);
        const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (bus.isConnected() && Clock::now() < deadline && owner.IsRunning()) {
            if (bus.interface()->isServiceRegistered(name).value()) {
                owned = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    QDBusConnection::disconnectFromBus(connectionName);
    return owned;
}

}  // namespace

TestEnvironment::TestEnvironment() : dir_(QDir::tempPath() + QStringLiteral("/quillmere-test-XXXXXX")) {
    if (g_active.exchange(true))
        throw Failure("TestEnvironment: only one may exist at a time in a process");
    try {
        if (!dir_.isValid())
            throw Failure("TestEnvironment: cannot create a temporary folder: " + dir_.errorString());
        MakeFolder(Root(), 0700);
        MakeFolder(ConfigHome());
        MakeFolder(DataHome());
        MakeFolder(CacheHome());
        MakeFolder(RuntimeDir(), 0700);
        MakeFolder(TempDir());
        MakeFolder(SysfsRoot() + QStringLiteral("/power"));
        MakeFolder(Root() + QStringLiteral("/logs"));

        SetVariable("HOME", Home());
        SetVariable("XDG_CONFIG_HOME", ConfigHome());
        SetVariable("XDG_DATA_HOME", DataHome());
        SetVariable("XDG_CACHE_HOME", CacheHome());
        SetVariable("XDG_RUNTIME_DIR", RuntimeDir());
        SetVariable("TMPDIR", TempDir());
        SetVariable("QUILLMERE_SYSFS_ROOT", SysfsRoot());
        const QString dead = QStringLiteral("unix:path=") + Root() + QStringLiteral("/no-bus-here");
        SetVariable("DBUS_SYSTEM_BUS_ADDRESS", dead);
        SetVariable("DBUS_SESSION_BUS_ADDRESS", dead);
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_ID", "XDG_CURRENT_DESKTOP",
                                 "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "DBUS_STARTER_ADDRESS",
                                 "DBUS_STARTER_BUS_TYPE", "WAYLAND_SOCKET", "SWAYSOCK", "SESSION_MANAGER"})
            UnsetVariable(name);
    } catch (...) {
        RestoreVariables();
        g_active = false;
        throw;
    }
}

TestEnvironment::~TestEnvironment() {
    while (!children_.empty()) {
        children_.back()->Stop();
        children_.pop_back();
    }
    RestoreVariables();
    g_active = false;
}

void TestEnvironment::Remember(const char* name) {
    for (const auto& saved : saved_)
        if (saved.first == name)
            return;
    std::optional<QByteArray> value;
    if (qEnvironmentVariableIsSet(name))
        value = qgetenv(name);
    saved_.emplace_back(QByteArray(name), std::move(value));
}

void TestEnvironment::SetVariable(const char* name, const QString& value) {
    Remember(name);
    qputenv(name, value.toLocal8Bit());
}

void TestEnvironment::UnsetVariable(const char* name) {
    Remember(name);
    qunsetenv(name);
}

void TestEnvironment::RestoreVariables() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
    saved_.clear();
}

QString TestEnvironment::Root() const { return dir_.path(); }
QString TestEnvironment::Home() const { return Root() + QStringLiteral("/home"); }
QString TestEnvironment::ConfigHome() const { return Home() + QStringLiteral("/.config"); }
QString TestEnvironment::DataHome() const { return Home() + QStringLiteral("/.local/share"); }
QString TestEnvironment::CacheHome() const { return Home() + QStringLiteral("/.cache"); }
QString TestEnvironment::RuntimeDir() const { return Root() + QStringLiteral("/runtime"); }
QString TestEnvironment::TempDir() const { return Root() + QStringLiteral("/tmp"); }
QString TestEnvironment::SysfsRoot() const { return Root() + QStringLiteral("/sysfs"); }

void TestEnvironment::WriteProgramSettings(const QString& text) const {
    QDir().mkpath(ConfigHome() + QStringLiteral("/Quillmere"));
    QFile file(ConfigHome() + QStringLiteral("/Quillmere/Quillmere.conf"));
    if (text.isEmpty()) {
        file.remove();
        return;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}

QString TestEnvironment::NewLogPath(const QString& stem) {
    return Root() + QStringLiteral("/logs/%1-%2.log").arg(++logSerial_).arg(stem);
}

ChildProcess& TestEnvironment::StartProcess(const QStringList& argv) {
    const QString stem = argv.isEmpty() ? QStringLiteral("process") : QFileInfo(argv.first()).fileName();
    children_.push_back(std::make_unique<ChildProcess>(argv, NewLogPath(stem)));
    return *children_.back();
}

void TestEnvironment::StartXvfb() {
    if (!display_.isEmpty())
        throw Failure("StartXvfb: this environment already has a display");
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw Failure("StartXvfb: pipe failed");
    std::unique_ptr<ChildProcess> child;
    try {
        child = std::make_unique<ChildProcess>(
            QStringList{"Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"},
            NewLogPath(QStringLiteral("Xvfb")), fds[1]);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    const QString number = ReadLine(fds[0], kStartTimeoutMs, *child);
    ::close(fds[0]);
    bool ok = false;
    const int display = number.toInt(&ok);
    if (!ok)
        throw ChildFailure("Xvfb did not report its display", *child);

    // Xvfb reports when it is ready; connecting once proves it for this client too.
    const QByteArray socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display).toLocal8Bit();
    const auto deadline = Clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (!CanConnectUnix(socket)) {
        if (Clock::now() >= deadline || !child->IsRunning())
            throw ChildFailure("Xvfb :" + number + " does not accept connections", *child);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    children_.push_back(std::move(child));
    display_ = QStringLiteral(":%1").arg(display);
    SetVariable("DISPLAY", display_);
}

SwayCompositor& TestEnvironment::StartSway(const QString& extraConfig) {
    if (sway_)
        throw Failure("StartSway: this environment already has a compositor");
    const QString runtime = Root() + QStringLiteral("/sway-runtime");
    MakeFolder(runtime, 0700);
    const QString configPath = Root() + QStringLiteral("/sway.conf");
    QFile file(configPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write((SwayCompositor::MinimalConfig() + extraConfig).toUtf8()) < 0)
        throw Failure("cannot write " + configPath);
    file.close();

    // Headless, drawn in memory, with no input devices; the test's display, if any, is
    // none of its business.
    QStringList argv{"env",
                     "-u",
                     "DISPLAY",
                     "-u",
                     "WAYLAND_DISPLAY",
                     "XDG_RUNTIME_DIR=" + runtime,
                     "WLR_BACKENDS=headless",
                     "WLR_LIBINPUT_NO_DEVICES=1",
                     "WLR_RENDERER=pixman"};
    // sway will not run with root's rights; in a user namespace of its own it has none.
    if (::geteuid() == 0)
        argv << "unshare"
             << "--user";
    argv << "sway"
         << "--debug"
         << "--config" << configPath;
    children_.push_back(std::make_unique<ChildProcess>(argv, NewLogPath(QStringLiteral("sway"))));
    sway_ = std::make_unique<SwayCompositor>(*children_.back(), runtime);
    SetVariable("WAYLAND_DISPLAY", sway_->Socket());
    SetVariable("SWAYSOCK", sway_->IpcSocket());
    return *sway_;
}

QString TestEnvironment::StartBus(const char* type) {
    const QString config = Root() + QStringLiteral("/%1-bus.conf").arg(QLatin1String(type));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Failure("cannot write " + config);
    file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                              "<busconfig>\n"
                              "  <type>%1</type>\n"
                              "  <keep_umask/>\n"
                              "  <listen>unix:dir=%2</listen>\n"
                              "  <auth>EXTERNAL</auth>\n"
                              "  <policy context=\"default\">\n"
                              "    <allow user=\"*\"/>\n"
                              "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                              "    <allow eavesdrop=\"true\"/>\n"
                              "    <allow own=\"*\"/>\n"
                              "  </policy>\n"
                              "</busconfig>\n")
                   .arg(QLatin1String(type), Root())
                   .toUtf8());
    file.close();

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw Failure("StartBus: pipe failed");
    std::unique_ptr<ChildProcess> child;
    try {
        child = std::make_unique<ChildProcess>(
            QStringList{"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=3"},
            NewLogPath(QStringLiteral("dbus-%1").arg(QLatin1String(type))), fds[1]);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    const QString address = ReadLine(fds[0], kStartTimeoutMs, *child);
    ::close(fds[0]);
    if (address.isEmpty())
        throw ChildFailure(QStringLiteral("dbus-daemon (%1) did not report its address").arg(QLatin1String(type)),
                           *child);
    children_.push_back(std::move(child));
    return address;
}

void TestEnvironment::StartSystemBus() {
    if (!systemBusAddress_.isEmpty())
        throw Failure("StartSystemBus: this environment already has a system bus");
    systemBusAddress_ = StartBus("system");
    SetVariable("DBUS_SYSTEM_BUS_ADDRESS", systemBusAddress_);
}

void TestEnvironment::StartSessionBus() {
    if (!sessionBusAddress_.isEmpty())
        throw Failure("StartSessionBus: this environment already has a session bus");
    sessionBusAddress_ = StartBus("session");
    SetVariable("DBUS_SESSION_BUS_ADDRESS", sessionBusAddress_);
}

QString TestEnvironment::AddressOf(Bus bus) const {
    const QString address = bus == Bus::System ? systemBusAddress_ : sessionBusAddress_;
    if (address.isEmpty())
        throw Failure(bus == Bus::System ? "call StartSystemBus() before starting a mock on the system bus"
                                         : "call StartSessionBus() before starting a mock on the session bus");
    return address;
}

MockPeer TestEnvironment::StartMock(Bus bus, const QStringList& args, const QString& busName, const QString& objectPath,
                                    const QString& interface) {
    const QString address = AddressOf(bus);
    if (::access(kPython, X_OK) != 0)
        throw Failure(QStringLiteral("%1 is missing; python-dbusmock needs it").arg(QLatin1String(kPython)));
    QStringList argv{kPython, "-m", "dbusmock", bus == Bus::System ? "--system" : "--session"};
    argv += args;
    auto child = std::make_unique<ChildProcess>(argv, NewLogPath("dbusmock-" + busName));
    ChildProcess& started = *child;
    children_.push_back(std::move(child));
    if (!WaitForName(address, busName, started))
        throw ChildFailure("python-dbusmock did not take the name " + busName, started);
    return MockPeer(address, busName, objectPath, interface);
}

MockPeer TestEnvironment::StartLogind(const QString& parametersJson) {
    return StartTemplate(Bus::System, QStringLiteral("logind"), QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
                         parametersJson);
}

MockPeer TestEnvironment::StartTemplate(Bus bus, const QString& templateName, const QString& busName,
                                        const QString& objectPath, const QString& interface,
                                        const QString& parametersJson) {
    QStringList args{"-t", templateName};
    if (!parametersJson.isEmpty())
        args += QStringList{"-p", parametersJson};
    return StartMock(bus, args, busName, objectPath, interface);
}

MockPeer TestEnvironment::StartSessionObject(const QString& busName, const QString& objectPath,
                                             const QString& interface) {
    return StartObject(Bus::Session, busName, objectPath, interface);
}

MockPeer TestEnvironment::StartObject(Bus bus, const QString& busName, const QString& objectPath,
                                      const QString& interface) {
    return StartMock(bus, {busName, objectPath, interface}, busName, objectPath, interface);
}

}  // namespace quillmere::test
