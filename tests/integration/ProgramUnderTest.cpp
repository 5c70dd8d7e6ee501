#include "ProgramUnderTest.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QThread>

namespace quillmere::test {

ProgramUnderTest::ProgramUnderTest(TestEnvironment& env, Screen screen) : env_(env) {
    env_.SetVariable("LC_ALL", QStringLiteral("en_US.UTF-8"));
    env_.SetVariable("LANG", QStringLiteral("en_US.UTF-8"));
    if (screen == Screen::Wayland) {
        env_.SetVariable("QT_QPA_PLATFORM", QStringLiteral("wayland"));
        env_.StartSway();
    } else {
        env_.SetVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
        env_.StartXvfb();
    }
    env_.StartSystemBus();
    env_.StartSessionBus();
    WriteSettingsFile();
}

ChildProcess& ProgramUnderTest::Start(const QStringList& arguments) {
    QStringList argv{QStringLiteral(QUILLMERE_BINARY)};
    argv << arguments;
    return env_.StartProcess(argv);
}

ChildProcess& ProgramUnderTest::StartAndWait(const QStringList& arguments) {
    ChildProcess& child = Start(arguments);
    const bool started = WaitFor([this] { return CountLogLines("Quillmere Starting...") > 0; });
    if (!started)
        throw std::runtime_error("the program did not start: " + child.LogText().toStdString());
    return child;
}

QString ProgramUnderTest::DataFolder() const { return env_.DataHome() + QStringLiteral("/Quillmere"); }

QString ProgramUnderTest::LogPath() const { return DataFolder() + QStringLiteral("/Quillmere.txt"); }

std::string ProgramUnderTest::Log() const {
    QFile file(LogPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

std::vector<std::string> ProgramUnderTest::LogMessages() const {
    std::vector<std::string> messages;
    const std::string log = Log();
    std::string::size_type at = 0;
    while (at < log.size()) {
        const auto end = log.find("\r\n", at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // "12/17/2010 10:01:02 PM message": the date-time text is three words, or one at
        // midnight; messages of ours never start with a digit.
        std::string::size_type cut = 0;
        for (int words = 0; words < 3; ++words) {
            const auto space = line.find(' ', cut);
            if (space == std::string::npos ||
                (words > 0 && !(std::isdigit(static_cast<unsigned char>(line[cut])) ||
                                line.compare(cut, 2, "AM") == 0 || line.compare(cut, 2, "PM") == 0)))
                break;
            cut = space + 1;
        }
        messages.push_back(line.substr(cut));
        if (end == std::string::npos)
            break;
        at = end + 2;
    }
    return messages;
}

int ProgramUnderTest::CountLogLines(const std::string& message) const {
    int count = 0;
    for (const std::string& line : LogMessages())
        count += line == message ? 1 : 0;
    return count;
}

void ProgramUnderTest::WriteSetting(const QString& entry, int value) {
    settingsText_ += entry + QStringLiteral("=") + QString::number(value) + QStringLiteral("\n");
    WriteSettingsFile();
}

void ProgramUnderTest::OfferTipAtStartUp() {
    tipOff_ = false;
    WriteSettingsFile();
}

void ProgramUnderTest::WriteSettingsFile() const {
    QString text;
    if (!settingsText_.isEmpty())
        text += QStringLiteral("[Settings]\n") + settingsText_;
    if (tipOff_)
        text += TestEnvironment::TipOffAtStartUp();
    env_.WriteProgramSettings(text);
}

QStringList ProgramUnderTest::FindWindows(const QString& title) const {
    QProcess xdotool;
    QString pattern = QRegularExpression::escape(title);
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                   QStringLiteral("^") + pattern + QStringLiteral("$")});
    xdotool.waitForFinished(5000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

namespace {

// The windows of trayer's panel, at any depth, as decimal ids.
QStringList PanelWindows() {
    QStringList inside;
    const QString panels = ProgramUnderTest::Run({"xdotool", "search", "--classname", "^panel$"});
    for (const QString& panel : panels.split('\n', Qt::SkipEmptyParts)) {
        const QString tree = ProgramUnderTest::Run({"xwininfo", "-tree", "-id", panel});
        static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-fA-F]+)"),
                                              QRegularExpression::MultilineOption);
        for (auto it = child.globalMatch(tree); it.hasNext();)
            inside << QString::number(it.next().captured(1).toULongLong(nullptr, 16));
    }
    return inside;
}

}  // namespace

ChildProcess& ProgramUnderTest::StartTray() {
    ChildProcess& tray =
        env_.StartProcess({"trayer", "--edge", "bottom", "--align", "left", "--widthtype", "pixel", "--width", "200",
                           "--heighttype", "pixel", "--height", "32", "--SetDockType", "false"});
    if (!WaitFor([] { return !PanelWindows().isEmpty(); }))
        throw std::runtime_error("trayer did not come up: " + tray.LogText().toStdString());
    return tray;
}

QString ProgramUnderTest::TrayIconOf(qint64 pid) {
    const QStringList inside = PanelWindows();
    for (const QString& window : VisibleWindowsOf(pid)) {
        if (inside.contains(window))
            return window;
    }
    return QString();
}

void ProgramUnderTest::SendKey(const QString& windowId, const QString& key) const {
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId});
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
}

namespace {

// A window's size as xdotool reports it; empty when it cannot.
QSize WindowSize(const QString& window) {
    static const QRegularExpression size(QStringLiteral("WIDTH=(\\d+)\\s+HEIGHT=(\\d+)"));
    const QRegularExpressionMatch m =
        size.match(ProgramUnderTest::Run({"xdotool", "getwindowgeometry", "--shell", window}));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

}  // namespace

void ProgramUnderTest::ClickMiddle(const QString& window, int button) {
    const QSize size = WindowSize(window);
    if (size.isEmpty())
        return;
    Run({"xdotool", "mousemove", "--window", window, QString::number(size.width() / 2),
         QString::number(size.height() / 2), "click", QString::number(button)});
}

ProgramUnderTest::Menu ProgramUnderTest::OpenMenu(const QString& icon, const std::function<QStringList()>& windows) {
    const QStringList before = windows();
    ClickMiddle(icon, 3);
    Menu menu;
    WaitFor([&] {
        for (const QString& window : windows()) {
            const QSize size = before.contains(window) ? QSize() : WindowSize(window);
            if (size.height() > 40 && size.height() < 150) {
                menu = Menu{window, size.width(), size.height()};
                return true;
            }
        }
        return false;
    });
    return menu;
}

void ProgramUnderTest::ClickMenuItem(const Menu& menu, bool last) {
    Run({"xdotool", "mousemove", "--window", menu.window, QString::number(menu.width / 2),
         QString::number(last ? menu.height - 12 : 12), "click", "1"});
}

std::string ProgramUnderTest::ExitThroughTrayMenu(ChildProcess& program, const QString& icon,
                                                  const std::function<QStringList()>& windows) const {
    const Menu menu = OpenMenu(icon, windows);
    if (menu.window.isEmpty())
        return "no menu opened";
    ClickMenuItem(menu, true);
    const auto exit = program.WaitForExit(10000);
    if (!exit)
        return "still running after Exit; its log:\n" + Log();
    if (*exit != 0)
        return "ended with status " + std::to_string(*exit) + ": " + program.LogText().toStdString();
    const std::vector<std::string> messages = LogMessages();
    if (messages.empty() || messages.back() != "Quillmere Closing...")
        return "the closing line is not the log's last:\n" + Log();
    return std::string();
}

QString ProgramUnderTest::MinimizedWindow(const QString& title) const {
    const QStringList windows = FindWindows(title);
    if (windows.size() != 1 ||
        !Run({"xprop", "-id", windows.first(), "WM_HINTS"}).contains(QStringLiteral("Initial state is Iconic State")))
        return QString();
    return windows.first();
}

bool ProgramUnderTest::OpenAndCloseActionMenu(ChildProcess& program) const {
    QStringList windows;
    if (!WaitFor([&] { return !(windows = FindWindows(QStringLiteral("Quillmere"))).isEmpty(); }))
        return false;
    const QStringList before = VisibleWindowsOf(program.Pid());
    SendKey(windows.first(), QStringLiteral("alt+a"));
    const bool opened = WaitFor([&] {
        for (const QString& window : VisibleWindowsOf(program.Pid())) {
            if (!before.contains(window))
                return true;
        }
        return false;
    });
    SendKey(windows.first(), QStringLiteral("Escape"));
    return opened;
}

bool ProgramUnderTest::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

}  // namespace quillmere::test

namespace quillmere::test {

QString ProgramUnderTest::Run(const QStringList& argv) {
    QProcess process;
    process.start(argv.first(), argv.mid(1));
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList ProgramUnderTest::VisibleWindowsOf(qint64 pid) {
    return Run({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--pid"), QString::number(pid)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::string ProgramUnderTest::SigtermFromThisTest() {
    QFile comm(QStringLiteral("/proc/self/comm"));
    const QByteArray name = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
    return "SIGTERM from process " + std::to_string(QCoreApplication::applicationPid()) + " (" + name.toStdString() +
           ")";
}

QString ProgramUnderTest::SettingsText() const {
    QFile file(env_.ConfigHome() + QStringLiteral("/Quillmere/Quillmere.conf"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace quillmere::test
