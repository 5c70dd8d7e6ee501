// Process-level figures of the real program beside those of the floor program (the least a
// Qt Widgets program with a main window and a tray icon costs), each run in its own private
// world (Xvfb, private buses, a logind mock, and trayer as the tray host when it is there):
// start to the main window being mapped, resident memory hidden in the tray, the idle cost
// in the tray (CPU time and wake-ups), and the hand-off from a second start to the running
// copy. Prints figures; asserts nothing.
//
//   build/bin/startup_bench [--runs N] [--idle-seconds S] [--entries N] [--hand-off-breakdown] [--maps]
//
// With --entries the program's schedule holds that many entries, none due for hours. With
// --maps it lists the files mapped into the program hidden in the tray that the floor
// program does without, each with its resident size, from the first run.

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <xcb/xcb.h>

#include "harness/TestEnvironment.h"

using quillmere::test::ChildProcess;
using quillmere::test::FindProgram;
using quillmere::test::TestEnvironment;

namespace {

struct Stats {
    std::vector<double> values;
    void Add(double v) {
        if (v >= 0)
            values.push_back(v);
    }
    bool Empty() const { return values.empty(); }
    double Median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double Min() const { return *std::min_element(values.begin(), values.end()); }
    double Max() const { return *std::max_element(values.begin(), values.end()); }
    void Print(const char* name, const char* unit) const {
        if (!Empty())
            std::printf("%-40s median %8.2f %s  min %8.2f  max %8.2f  (n=%zu)\n", name, Median(), unit, Min(), Max(),
                        values.size());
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

// One figure of both programs: medians, their ratio, and the spread.
void PrintRow(const char* name, const char* unit, const Stats& ours, const Stats& floor) {
    char oursText[64] = "-";
    char floorText[64] = "-";
    char ratio[16] = "-";
    if (!ours.Empty())
        std::snprintf(oursText, sizeof oursText, "%.2f (%.2f-%.2f)", ours.Median(), ours.Min(), ours.Max());
    if (!floor.Empty())
        std::snprintf(floorText, sizeof floorText, "%.2f (%.2f-%.2f)", floor.Median(), floor.Min(), floor.Max());
    if (!ours.Empty() && !floor.Empty() && floor.Median() > 0)
        std::snprintf(ratio, sizeof ratio, "x%.2f", ours.Median() / floor.Median());
    std::printf("%-40s %-4s %-28s %-28s %s\n", name, unit, oursText, floorText, ratio);
}

struct Program {
    QString binary;
    const char* title;  // of its main window
    bool logsStart;     // writes "Quillmere Starting..." to its log
};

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

bool HasTrayHost(xcb_connection_t* c) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::strlen("_NET_SYSTEM_TRAY_S0"), "_NET_SYSTEM_TRAY_S0"), nullptr);
    if (!atom)
        return false;
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    std::free(atom);
    return owned;
}

// trayer, as the tray tests use it, once it owns the tray selection; false without it.
bool StartTrayHost(TestEnvironment& env) {
    if (FindProgram(QStringLiteral("trayer")).isEmpty())
        return false;
    env.StartProcess({"trayer", "--edge", "bottom", "--align", "left", "--widthtype", "pixel", "--width", "200",
                      "--heighttype", "pixel", "--height", "32", "--SetDockType", "false"});
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    QElapsedTimer t;
    t.start();
    bool up = false;
    while (!(up = HasTrayHost(c)) && t.elapsed() < 10000)
        QThread::msleep(20);
    xcb_disconnect(c);
    return up;
}

bool Setup(TestEnvironment& env, bool withTray) {
    env.SetVariable("LC_ALL", QStringLiteral("en_US.UTF-8"));
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    env.StartXvfb();
    env.StartSystemBus();
    env.StartSessionBus();
    env.StartLogind();
    // The figures are the program's own, without the tip of the day's dialog.
    env.WriteProgramSettings(TestEnvironment::TipOffAtStartUp());
    WriteSchedule(env);
    return withTray && StartTrayHost(env);
}

// Milliseconds from just before the program starts to the map of its top-level window
// with the program's title, seen from an X client that watches the root window.
double TimeToWindow(TestEnvironment& env, const Program& program) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    QElapsedTimer timer;
    timer.start();
    ChildProcess& child = env.StartProcess({program.binary});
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
                if (title == program.title)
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

// A field of /proc/PID/smaps_rollup (or status), in kB; -1 when it cannot be read.
long ReadField(pid_t pid, const char* file, const char* field) {
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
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

// The resident kB of each file mapped into the process, by path.
std::map<std::string, long> MappedFiles(pid_t pid) {
    std::map<std::string, long> files;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return files;
    std::string current;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // A mapping's header: "start-end perms offset dev inode [path]".
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            current = fields.size() >= 6 && fields[5].startsWith('/') ? fields[5].toStdString() : std::string();
            if (!current.empty())
                files.emplace(current, 0);
        } else if (!current.empty() && line.startsWith("Rss:") && fields.size() >= 2) {
            files[current] += fields[1].toLong();
        }
    }
    return files;
}

void PrintExtraMappings(const std::map<std::string, long>& ours, const std::map<std::string, long>& floor) {
    std::vector<std::pair<long, std::string>> extra;
    long total = 0;
    for (const auto& [path, kb] : ours) {
        if (!floor.count(path)) {
            extra.emplace_back(kb, path);
            total += kb;
        }
    }
    std::sort(extra.rbegin(), extra.rend());
    std::printf("files mapped hidden in the tray that the floor program does without (%zu, %ld kB resident):\n",
                extra.size(), total);
    for (const auto& [kb, path] : extra)
        std::printf("  %6ld kB  %s\n", kb, path.c_str());
    std::vector<std::pair<long, std::string>> grown;
    for (const auto& [path, kb] : ours) {
        const auto other = floor.find(path);
        if (other != floor.end() && kb - other->second >= 16)
            grown.emplace_back(kb - other->second, path);
    }
    std::sort(grown.rbegin(), grown.rend());
    std::printf("files both map, more of them resident in the program (at least 16 kB more):\n");
    for (const auto& [kb, path] : grown)
        std::printf("  %+6ld kB  %s\n", kb, path.c_str());
}

// Started hidden with :silent, settled: its own start line where it writes one, then no CPU
// time spent for half a second (the tray icon embedded and painted), at most ten seconds.
ChildProcess* StartSettled(TestEnvironment& env, const Program& program) {
    ChildProcess& child = env.StartProcess({program.binary, QStringLiteral(":silent")});
    if (program.logsStart && !WaitForStartLine(env, 20000))
        return nullptr;
    QElapsedTimer t;
    t.start();
    double cpu = -1;
    long switches = 0;
    int quiet = 0;
    while (quiet < 5 && t.elapsed() < 10000) {
        QThread::msleep(100);
        double now = 0;
        ReadCost(child.Pid(), now, switches);
        quiet = now == cpu ? quiet + 1 : 0;
        cpu = now;
    }
    return child.IsRunning() ? &child : nullptr;
}

// One line of strace -f -ttt: the process, the moment in milliseconds, the call's name, its
// first argument and its result ("5" of "connect(5, {...}, 110) = 0" and "0").
struct TracedCall {
    double at = -1;
    QByteArray name;
    QByteArray firstArgument;
    QByteArray text;
    long result = -1;
};

std::optional<TracedCall> ReadTracedCall(const QByteArray& line) {
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    TracedCall call;
    call.at = fields[1].toDouble() * 1000.0;
    call.text = line;
    const QByteArray rest = line.mid(fields[0].size() + fields[1].size() + 2);
    const qsizetype open = rest.indexOf('(');
    if (open <= 0) {
        call.name = fields[2];  // "+++ exited with 0 +++"
        return call;
    }
    call.name = rest.left(open);
    const qsizetype comma = rest.indexOf(',', open);
    const qsizetype close = rest.indexOf(')', open);
    call.firstArgument = rest.mid(open + 1, (comma > 0 && comma < close ? comma : close) - open - 1);
    const qsizetype equals = rest.lastIndexOf(" = ");
    if (equals > 0)
        call.result = rest.mid(equals + 3).split(' ').first().toLong();
    return call;
}

// Where a second start's time goes, from strace's stamps of the few system calls that mark
// its steps (--seccomp-bpf: the others run untraced, at full speed), and its whole run
// polled finely, without strace. Each run starts a fresh running copy. The request and the
// answer are what goes out and comes in on the connection to the running copy's socket,
// whichever calls carry them. False, with the reason on standard error, when no run gave
// its steps. Needs strace.
bool PrintHandOffBreakdown(const QString& binary, int runs) {
    const char* steps[] = {"exec -> connect (load, link, init)", "connect -> request sent",
                           "request -> answer (running copy)", "answer -> exit_group (teardown)",
                           "exit_group -> process gone"};
    constexpr int kSteps = 5;
    const QSet<QByteArray> sends{"write", "send", "sendto", "sendmsg", "writev"};
    const QSet<QByteArray> receives{"read", "recv", "recvfrom", "recvmsg", "readv"};
    std::vector<Stats> byStep(kSteps);
    Stats whole;
    QByteArray lastTrace;
    for (int run = 0; run < runs; ++run) {
        TestEnvironment env;
        Setup(env, false);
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
        QStringList traced;
        for (const QByteArray& name : sends + receives)
            traced << QString::fromLatin1(name);
        env.StartProcess({QStringLiteral("strace"), QStringLiteral("--seccomp-bpf"), QStringLiteral("-f"),
                          QStringLiteral("-ttt"), QStringLiteral("-e"),
                          QStringLiteral("trace=execve,connect,exit_group,") + traced.join(QLatin1Char(',')),
                          QStringLiteral("-o"), trace, binary, QStringLiteral("1000")})
            .WaitForExit(20000);
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        lastTrace = file.readAll();
        // exec, connect to the running copy, request, answer (its last bytes), exit_group, gone.
        double at[kSteps + 1] = {-1, -1, -1, -1, -1, -1};
        QByteArray copy;  // the descriptor of the connection to the running copy
        for (const QByteArray& line : lastTrace.split('\n')) {
            const std::optional<TracedCall> call = ReadTracedCall(line);
            if (!call)
                continue;
            if (at[0] < 0 && call->name == "execve" && call->result == 0)
                at[0] = call->at;
            else if (copy.isEmpty() && call->name == "connect" && call->result == 0 &&
                     call->text.contains("Quillmere.socket")) {
                at[1] = call->at;
                copy = call->firstArgument;
            } else if (!copy.isEmpty() && at[2] < 0 && sends.contains(call->name) && call->firstArgument == copy &&
                       call->result > 0)
                at[2] = call->at;
            else if (at[2] >= 0 && at[4] < 0 && receives.contains(call->name) && call->firstArgument == copy &&
                     call->result > 0)
                at[3] = call->at;
            else if (at[4] < 0 && call->name == "exit_group")
                at[4] = call->at;
            else if (call->name == "+++" && call->text.contains("exited"))
                at[5] = call->at;
        }
        if (std::all_of(std::begin(at), std::end(at), [](double t) { return t >= 0; })) {
            for (int i = 0; i < kSteps; ++i)
                byStep[static_cast<std::size_t>(i)].Add(at[i + 1] - at[i]);
        }
    }
    if (byStep[2].Empty()) {
        std::fprintf(stderr,
                     "startup_bench: no run showed a second start's request and answer on the running copy's socket "
                     "in strace's trace; the last trace:\n%s\n",
                     lastTrace.constData());
        return false;
    }
    std::printf("second start, whole run polled every 0.2 ms:\n");
    whole.Print("  whole run (no strace)", "ms");
    std::printf("second start, its steps (under strace --seccomp-bpf):\n");
    for (int i = 0; i < kSteps; ++i)
        byStep[static_cast<std::size_t>(i)].Print((std::string("  ") + steps[i]).c_str(), "ms");
    return true;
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
    const auto hasFlag = [argc, argv](const char* flag) {
        return std::find_if(argv + 1, argv + argc, [flag](const char* arg) { return std::strcmp(arg, flag) == 0; }) !=
               argv + argc;
    };
    const bool breakdown = hasFlag("--hand-off-breakdown");
    const bool maps = hasFlag("--maps");
    if (breakdown && FindProgram(QStringLiteral("strace")).isEmpty()) {
        std::fprintf(stderr, "startup_bench: --hand-off-breakdown needs strace (apt-get install strace)\n");
        return 1;
    }
    std::map<std::string, long> mapped[2];
    const Program programs[2] = {{QStringLiteral(QUILLMERE_BINARY), "Quillmere", true},
                                 {QStringLiteral(FLOOR_BINARY), "Floor", false}};

    Stats toWindow[2], rss[2], pss[2], anonymous[2], handOff[2], handOffShown[2];
    bool trayHost = !FindProgram(QStringLiteral("trayer")).isEmpty();
    for (int run = 0; run < runs; ++run) {
        // Each program in a world of its own; the one that goes first changes every run.
        for (int k = 0; k < 2; ++k) {
            const int which = (run + k) % 2;
            const Program& program = programs[which];
            TestEnvironment env;
            trayHost = Setup(env, trayHost);
            toWindow[which].Add(TimeToWindow(env, program));
            ChildProcess* hidden = StartSettled(env, program);
            if (!hidden)
                continue;
            rss[which].Add(static_cast<double>(ReadField(hidden->Pid(), "status", "VmRSS:")) / 1024.0);
            pss[which].Add(static_cast<double>(ReadField(hidden->Pid(), "smaps_rollup", "Pss:")) / 1024.0);
            anonymous[which].Add(static_cast<double>(ReadField(hidden->Pid(), "smaps_rollup", "Anonymous:")) / 1024.0);
            if (maps && run == 0)
                mapped[which] = MappedFiles(hidden->Pid());
            if (which == 0) {
                // A second start whose code the running copy answers at once (1000: show the window).
                QElapsedTimer timer;
                timer.start();
                ChildProcess& second = env.StartProcess({program.binary, QStringLiteral("1000")});
                second.WaitForExit(20000);
                handOff[which].Add(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                // Once more, with the window already shown: the hand-off alone, without the
                // running copy's first show.
                // Its end is polled every 0.2 ms, not at the harness's 10 ms steps.
                timer.restart();
                ChildProcess& third = env.StartProcess({program.binary, QStringLiteral("1000")});
                for (siginfo_t info{}; timer.elapsed() < 20000; QThread::usleep(200)) {
                    info.si_pid = 0;
                    if (::waitid(P_PID, static_cast<id_t>(third.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
                        info.si_pid == third.Pid())
                        break;
                }
                handOffShown[which].Add(static_cast<double>(timer.nsecsElapsed()) / 1e6);
                third.WaitForExit(1000);
            }
        }
    }
    std::printf("tray host: %s; median (min-max) of %d runs\n",
                trayHost ? "trayer (XEmbed)" : "none (trayer is missing or did not come up)", runs);
    std::printf("%-40s %-4s %-28s %-28s %s\n", "figure", "unit", "Quillmere", "floor", "ratio");
    PrintRow("start to visible main window", "ms", toWindow[0], toWindow[1]);
    PrintRow("resident memory hidden in the tray (RSS)", "MB", rss[0], rss[1]);
    PrintRow("  proportional share (PSS)", "MB", pss[0], pss[1]);
    PrintRow("  anonymous", "MB", anonymous[0], anonymous[1]);
    PrintRow("second start, whole run (hand-off)", "ms", handOff[0], handOff[1]);
    PrintRow("  again, window shown (polled finely)", "ms", handOffShown[0], handOffShown[1]);
    if (maps)
        PrintExtraMappings(mapped[0], mapped[1]);
    if (breakdown && !PrintHandOffBreakdown(programs[0].binary, runs))
        return 1;

    if (idleSeconds > 0) {
        // Both hidden in the tray of the same world over the same seconds.
        TestEnvironment env;
        Setup(env, trayHost);
        ChildProcess* idle[2] = {StartSettled(env, programs[0]), StartSettled(env, programs[1])};
        QThread::sleep(2);
        double cpu0[2] = {0, 0}, cpu1[2] = {0, 0};
        long sw0[2] = {0, 0}, sw1[2] = {0, 0};
        for (int i = 0; i < 2; ++i)
            if (idle[i])
                ReadCost(idle[i]->Pid(), cpu0[i], sw0[i]);
        QThread::sleep(static_cast<unsigned long>(idleSeconds));
        for (int i = 0; i < 2; ++i)
            if (idle[i])
                ReadCost(idle[i]->Pid(), cpu1[i], sw1[i]);
        Stats cpu[2], wakeUps[2];
        for (int i = 0; i < 2; ++i) {
            if (!idle[i])
                continue;
            cpu[i].Add(cpu1[i] - cpu0[i]);
            wakeUps[i].Add(static_cast<double>(sw1[i] - sw0[i]) / idleSeconds);
        }
        char name[64];
        std::snprintf(name, sizeof name, "idle in the tray, CPU over %d s", idleSeconds);
        PrintRow(name, "s", cpu[0], cpu[1]);
        PrintRow("idle in the tray, wake-ups (all threads)", "1/s", wakeUps[0], wakeUps[1]);
    }
    return 0;
}
