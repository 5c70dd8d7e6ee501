// Process-level figures of the real program, each in its own private world (Xvfb,
// private buses, a logind mock): start to the main window being mapped, the hand-off
// from a second start to the running copy, resident memory after start, and the idle
// cost in the tray (CPU time and wake-ups). Prints figures; asserts nothing.
//
//   build/bin/startup_bench [--runs N] [--idle-seconds S] [--entries N] [--hand-off-breakdown]
//
// With --entries the schedule holds that many entries, none due for hours.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include "harness/TestEnvironment.h"

using quillmere::test::ChildProcess;
using quillmere::test::TestEnvironment;

namespace {

struct Stats {
    std::vector<double> values;
    void Add(double v) { values.push_back(v); }
    void Print(const char* name, const char* unit) {
        std::sort(values.begin(), values.end());
        if (values.empty())
            return;
        double sum = 0;
        for (double v : values)
            sum += v;
        std::printf("%-34s median %8.2f %s  min %8.2f  max %8.2f  (n=%zu)\n", name, values[values.size() / 2], unit,
                    values.front(), values.back(), values.size());
    }
};

int g_entries = 0;

// A schedule of g_entries entries, 37 seconds apart from two hours on.
void WriteSchedule(const TestEnvironment& env) {
    if (g_entries <= 0)
        return;
    const QString folder = env.DataHome() + QStringLiteral("/Quillmere");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Actions.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QLocale enUS(QStringLiteral("en_US"));
    const QDateTime first = QDateTime::currentDateTime().addSecs(7200);
    QByteArray bytes;
    for (int i = 0; i < g_entries; ++i) {
        const QDateTime at = first.addSecs(static_cast<qint64>(i) * 37);
        bytes += QByteArray::number(1 + i % 15) + " 1 " +
                 enUS.toString(at, QStringLiteral("M/d/yyyy h:mm:ss AP")).toUtf8() + "\r\r\n";
    }
    file.write(bytes);
}

void Setup(TestEnvironment& env) {
    env.SetVariable("LC_ALL", QStringLiteral("en_US.UTF-8"));
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    env.StartXvfb();
    env.StartSystemBus();
    env.StartSessionBus();
    env.StartLogind();
    // The figures are the program's own, without the tip of the day's dialog.
    env.WriteProgramSettings(TestEnvironment::TipOffAtStartUp());
    WriteSchedule(env);
}

QString LogPath(const TestEnvironment& env) { return env.DataHome() + QStringLiteral("/Quillmere/Quillmere.txt"); }

bool WaitForStartLine(const TestEnvironment& env, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QFile log(LogPath(env));
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Quillmere Starting..."))
            return true;
        QThread::msleep(2);
    }
    return false;
}

// Milliseconds from just before the program starts to the map of its top-level window
// titled "Quillmere", seen from an X client that watches the root window.
double TimeToWindow(TestEnvironment& env, const QString& binary) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QElapsedTimer timer;
    timer.start();
    ChildProcess& child = env.StartProcess({binary});
    double result = -1;
    while (timer.elapsed() < 20000 && result < 0) {
        xcb_generic_event_t* event = xcb_poll_for_event(c);
        if (!event) {
            QThread::usleep(200);
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            xcb_get_property_reply_t* name = xcb_get_property_reply(
                c, xcb_get_property(c, 0, map->window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr);
            if (name) {
                const std::string title(static_cast<const char*>(xcb_get_property_value(name)),
                                        static_cast<std::size_t>(xcb_get_property_value_length(name)));
                if (title == "Quillmere")
                    result = static_cast<double>(timer.nsecsElapsed()) / 1e6;
                std::free(name);
            }
        }
        std::free(event);
    }
    xcb_disconnect(c);
    child.Stop();
    return result;
}

long ReadStatusField(pid_t pid, const char* field) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<int>(std::strlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// CPU ticks and context switches of every thread of the process.
void ReadCost(pid_t pid, double& cpuSeconds, long& switches) {
    cpuSeconds = 0;
    switches = 0;
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(tid) + QStringLiteral("/stat"));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray text = stat.readAll();
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 12)
                cpuSeconds += static_cast<double>(fields[11].toLong() + fields[12].toLong()) / 100.0;
        }
        QFile status(tasks.filePath(tid) + QStringLiteral("/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                    switches += line.split(':').last().trimmed().toLong();
            }
        }
    }
}

// Where a second start's time goes, from strace's stamps of the few system calls that mark
// its steps (--seccomp-bpf: the others run untraced, at full speed), and its whole run
// polled finely, without strace. Each run starts a fresh running copy.
void PrintHandOffBreakdown(const QString& binary, int runs) {
    const char* steps[] = {"exec -> connect (load, link, init)", "connect -> request written",
                           "request -> \"done\" (running copy)", "\"done\" -> exit_group (teardown)",
                           "exit_group -> process gone"};
    constexpr int kSteps = 5;
    std::vector<Stats> byStep(kSteps);
    Stats whole;
    for (int run = 0; run < runs; ++run) {
        TestEnvironment env;
        Setup(env);
        env.StartProcess({binary, QStringLiteral(":silent")});
        if (!WaitForStartLine(env, 20000))
            continue;
        QThread::msleep(300);
        QElapsedTimer timer;
        timer.start();
        ChildProcess& plain = env.StartProcess({binary, QStringLiteral("1000")});
        // Ended, left for WaitForExit to reap.
        for (siginfo_t info{}; timer.elapsed() < 20000; QThread::usleep(200)) {
            info.si_pid = 0;
            if (::waitid(P_PID, static_cast<id_t>(plain.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                info.si_pid == plain.Pid())
                break;
        }
        whole.Add(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        plain.WaitForExit(1000);

        const QString trace = env.Root() + QStringLiteral("/second-start.strace");
        env.StartProcess({QStringLiteral("strace"), QStringLiteral("--seccomp-bpf"), QStringLiteral("-f"),
                          QStringLiteral("-ttt"), QStringLiteral("-e"),
                          QStringLiteral("trace=execve,connect,write,read,exit_group"), QStringLiteral("-o"), trace,
                          binary, QStringLiteral("1000")})
            .WaitForExit(20000);
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // exec, connect to the running copy, request, answer, exit_group, gone.
        double at[kSteps + 1] = {-1, -1, -1, -1, -1, -1};
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() < 3)
                continue;
            const double t = fields[1].toDouble() * 1000.0;
            const QByteArray call = fields[2];
            if (at[0] < 0 && call.startsWith("execve(") && line.endsWith("= 0"))
                at[0] = t;
            else if (at[1] < 0 && call.startsWith("connect(") && line.contains("Quillmere.socket"))
                at[1] = t;
            else if (at[2] < 0 && call.startsWith("write(") && line.contains("\"run "))
                at[2] = t;
            else if (at[3] < 0 && call.startsWith("read(") && line.contains("\"done\\n\""))
                at[3] = t;
            else if (at[4] < 0 && call.startsWith("exit_group("))
                at[4] = t;
            else if (call == "+++" && line.contains("exited"))
                at[5] = t;
        }
        if (std::all_of(std::begin(at), std::end(at), [](double t) { return t >= 0; })) {
            for (int i = 0; i < kSteps; ++i)
                byStep[static_cast<std::size_t>(i)].Add(at[i + 1] - at[i]);
        }
    }
    std::printf("second start, whole run polled every 0.2 ms:\n");
    whole.Print("  whole run (no strace)", "ms");
    std::printf("second start, its steps (under strace --seccomp-bpf):\n");
    for (int i = 0; i < kSteps; ++i)
        byStep[static_cast<std::size_t>(i)].Print((std::string("  ") + steps[i]).c_str(), "ms");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 10;
    int idleSeconds = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--idle-seconds") == 0)
            idleSeconds = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--entries") == 0)
            g_entries = std::atoi(argv[i + 1]);
    }
    const bool breakdown = std::find_if(argv + 1, argv + argc, [](const char* arg) {
                               return std::strcmp(arg, "--hand-off-breakdown") == 0;
                           }) != argv + argc;
    const QString binary = QStringLiteral(QUILLMERE_BINARY);

    Stats toWindow;
    Stats handOff;
    Stats rss;
    for (int run = 0; run < runs; ++run) {
        TestEnvironment env;
        Setup(env);
        toWindow.Add(TimeToWindow(env, binary));

        ChildProcess& first = env.StartProcess({binary, QStringLiteral(":silent")});
        if (!WaitForStartLine(env, 20000))
            continue;
        QThread::msleep(300);
        rss.Add(static_cast<double>(ReadStatusField(first.Pid(), "VmRSS:")) / 1024.0);
        // A second start whose code the running copy answers at once (1000: show the window).
        QElapsedTimer timer;
        timer.start();
        ChildProcess& second = env.StartProcess({binary, QStringLiteral("1000")});
        second.WaitForExit(20000);
        handOff.Add(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    toWindow.Print("start to visible main window", "ms");
    handOff.Print("second start, whole run (hand-off)", "ms");
    rss.Print("resident memory after start", "MB");
    if (breakdown)
        PrintHandOffBreakdown(binary, runs);

    if (idleSeconds > 0) {
        TestEnvironment env;
        Setup(env);
        ChildProcess& idle = env.StartProcess({binary, QStringLiteral(":silent")});
        WaitForStartLine(env, 20000);
        QThread::sleep(2);
        double cpu0 = 0, cpu1 = 0;
        long sw0 = 0, sw1 = 0;
        ReadCost(idle.Pid(), cpu0, sw0);
        QThread::sleep(static_cast<unsigned long>(idleSeconds));
        ReadCost(idle.Pid(), cpu1, sw1);
        std::printf("%-34s %8.2f s CPU over %d s, %.2f wake-ups/s (%ld context switches)\n", "idle in the tray",
                    cpu1 - cpu0, idleSeconds, static_cast<double>(sw1 - sw0) / idleSeconds, sw1 - sw0);
    }
    return 0;
}
