// The delay from the start of a scheduled entry's due second to its action, in the real
// program: entries of stand by due one a second, a logind mock that takes the Suspend
// calls, and a monitor on the private system bus that stamps each call as it passes the
// bus (the program's share) and the mock's MethodCalled signal, which it sends as soon as
// the call reaches it (the D-Bus part). Prints figures; asserts nothing.
//
//   build/bin/due_delay_bench [--entries N]

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "harness/TestEnvironment.h"

using quillmere::test::ChildProcess;
using quillmere::test::MockPeer;
using quillmere::test::TestEnvironment;

namespace {

// How many Suspend calls the mock has logged so far.
int SuspendCount(QDBusConnection& bus, const MockPeer& logind) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(logind.BusName(), logind.ObjectPath(),
                                       QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
    call << QStringLiteral("Suspend");
    const QDBusMessage reply = bus.call(call);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    const QDBusArgument calls = reply.arguments().first().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        QVariant row;
        calls >> row;
        ++count;
    }
    calls.endArray();
    return count;
}

// The bus's own moments, in milliseconds since the epoch: each Suspend call as the bus
// passes it on, and each MethodCalled("Suspend") the mock sends on its receipt.
struct BusStamps {
    std::vector<double> calls;
    std::vector<double> receipts;
    // The program asks logind whether it may first: each CanSuspend call and its answer.
    std::vector<double> questions;
    std::vector<double> answers;
};

// dbus-monitor in its profile mode: one line per message with its time of receipt in
// microseconds, written out at once. It becomes a monitor (BecomeMonitor) of the bus.
ChildProcess& StartMonitor(TestEnvironment& env, const QString& address) {
    ChildProcess& monitor = env.StartProcess(
        {QStringLiteral("dbus-monitor"), QStringLiteral("--address"), address, QStringLiteral("--profile"),
         QStringLiteral("type='method_call',member='Suspend'"),
         QStringLiteral("type='method_call',member='CanSuspend'"), QStringLiteral("type='method_return'"),
         QStringLiteral("type='signal',interface='org.freedesktop.DBus.Mock',member='MethodCalled',arg0='Suspend'")});
    // Its header line says it listens.
    for (int i = 0; i < 500 && QFileInfo(monitor.LogPath()).size() == 0; ++i)
        QThread::msleep(10);
    return monitor;
}

BusStamps ReadMonitorLog(const QString& path) {
    BusStamps stamps;
    QFile log(path);
    if (!log.open(QIODevice::ReadOnly))
        return stamps;
    // A question's serial and sender, to find its answer (mr: serial, sender, destination,
    // the serial answered).
    std::vector<std::pair<QByteArray, QByteArray>> asked;
    for (const QByteArray& line : log.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 6)
            continue;
        const double ms = fields[1].toDouble() * 1000.0;
        if (fields[0] == "mr") {
            for (const auto& [serial, sender] : asked) {
                if (fields[5] == serial && fields[4] == sender && stamps.answers.size() < stamps.questions.size()) {
                    stamps.answers.push_back(ms);
                    break;
                }
            }
            continue;
        }
        if (fields.size() < 8)
            continue;
        if (fields[0] == "mc" && fields[7] == "Suspend") {
            stamps.calls.push_back(ms);
        } else if (fields[0] == "mc" && fields[7] == "CanSuspend") {
            stamps.questions.push_back(ms);
            asked.emplace_back(fields[2], fields[3]);
        } else if (fields[0] == "sig" && fields[7] == "MethodCalled") {
            stamps.receipts.push_back(ms);
        }
    }
    return stamps;
}

double Percentile(const std::vector<double>& sorted, double p) {
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void PrintFigures(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::printf("%-42s median %7.2f ms  p90 %7.2f  p99 %7.2f  max %7.2f  (n=%zu)\n", name, Percentile(values, 0.5),
                Percentile(values, 0.9), Percentile(values, 0.99), values.back(), values.size());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int entries = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--entries") == 0)
            entries = std::atoi(argv[i + 1]);
    }
    TestEnvironment env;
    env.SetVariable("LC_ALL", QStringLiteral("en_US.UTF-8"));
    env.SetVariable("QT_QPA_PLATFORM", QStringLiteral("xcb"));
    env.StartXvfb();
    env.StartSystemBus();
    env.StartSessionBus();
    MockPeer logind = env.StartLogind();
    // No tip of the day's dialog waits over the program while the entries fall due, and
    // no countdown stands before the entries' actions.
    env.WriteProgramSettings(QStringLiteral("[Settings]\nDisplay Confirmation DialogBox=0\n") +
                             TestEnvironment::TipOffAtStartUp());

    // Entries due one a second, the first a few seconds after the program has started.
    const qint64 first = QDateTime::currentSecsSinceEpoch() + 5;
    const QString folder = env.DataHome() + QStringLiteral("/Quillmere");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/Actions.txt"));
    file.open(QIODevice::WriteOnly);
    const QLocale enUS(QStringLiteral("en_US"));
    for (int i = 0; i < entries; ++i) {
        const QDateTime at = QDateTime::fromSecsSinceEpoch(first + i);
        file.write("10 1 " + enUS.toString(at, QStringLiteral("M/d/yyyy h:mm:ss AP")).toUtf8() + "\r\r\n");
    }
    file.close();

    // The monitor watches from before the program starts.
    ChildProcess& monitor = StartMonitor(env, logind.BusAddress());

    const QString binary = QStringLiteral(QUILLMERE_BINARY);
    env.StartProcess({binary, QStringLiteral(":silent")});
    QThread::msleep(1500);
    // The setting takes effect when the Action menu is next opened: show the window (a
    // request of 1000 does), open the menu and close it.
    env.StartProcess({binary, QStringLiteral("1000")}).WaitForExit(10000);
    ChildProcess& search =
        env.StartProcess({QStringLiteral("xdotool"), QStringLiteral("search"), QStringLiteral("--sync"),
                          QStringLiteral("--onlyvisible"), QStringLiteral("--name"), QStringLiteral("^Quillmere$")});
    search.WaitForExit(10000);
    const QString window = search.LogText().split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0).trimmed();
    for (const char* key : {"alt+a", "Escape"}) {
        env.StartProcess({QStringLiteral("xdotool"), QStringLiteral("windowfocus"), QStringLiteral("--sync"), window})
            .WaitForExit(5000);
        env.StartProcess({QStringLiteral("xdotool"), QStringLiteral("key"), QString::fromLatin1(key)})
            .WaitForExit(5000);
        QThread::msleep(300);
    }

    QDBusConnection bus = QDBusConnection::connectToBus(logind.BusAddress(), QStringLiteral("due-delay-bench"));
    QThread::sleep(
        static_cast<unsigned long>(std::max<qint64>(0, first + entries + 2 - QDateTime::currentSecsSinceEpoch())));
    const int mockCount = SuspendCount(bus, logind);
    monitor.Stop();

    const BusStamps stamps = ReadMonitorLog(monitor.LogPath());
    std::vector<double> share, dbus, total;
    for (std::size_t i = 0; i < stamps.calls.size() && i < stamps.receipts.size(); ++i) {
        const double due = static_cast<double>(first + static_cast<qint64>(i)) * 1000.0;
        share.push_back(stamps.calls[i] - due);
        dbus.push_back(stamps.receipts[i] - stamps.calls[i]);
        total.push_back(stamps.receipts[i] - due);
    }
    std::printf("entries %d, Suspend calls on the bus %zu, taken by the mock %zu (its own log: %d)\n", entries,
                stamps.calls.size(), stamps.receipts.size(), mockCount);
    if (total.empty())
        return 1;
    PrintFigures("due second -> call on the bus (program)", share);
    PrintFigures("call on the bus -> mock receipt (D-Bus)", dbus);
    PrintFigures("due second -> mock receipt (total)", total);
    // The same with logind's answer to CanSuspend counted as the bus's: the program's own
    // time is what it spends before the question and between the answer and the call.
    if (stamps.answers.size() == stamps.calls.size() && stamps.questions.size() == stamps.calls.size()) {
        std::vector<double> own, roundTrips, beforeQuestion, afterAnswer;
        for (std::size_t i = 0; i < share.size(); ++i) {
            const double asking = stamps.answers[i] - stamps.questions[i];
            own.push_back(share[i] - asking);
            roundTrips.push_back(asking + dbus[i]);
            beforeQuestion.push_back(stamps.questions[i] - (stamps.calls[i] - share[i]));
            afterAnswer.push_back(stamps.calls[i] - stamps.answers[i]);
        }
        PrintFigures("program's own time (without CanSuspend)", own);
        PrintFigures("  due second -> CanSuspend on the bus", beforeQuestion);
        PrintFigures("  its answer -> Suspend on the bus", afterAnswer);
        PrintFigures("CanSuspend round trip + Suspend (D-Bus)", roundTrips);
    }
    return 0;
}
