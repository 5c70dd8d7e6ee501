// The delay from the start of a scheduled entry's due second to its action, in the real
// program: entries of stand by due one a second, a logind mock that stamps each Suspend
// call as it arrives. Prints figures; asserts nothing.
//
//   build/bin/due_delay_bench [--entries N]

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QThread>
#include <QVariant>
#include <algorithm>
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
    // No tip of the day's dialog waits over the program while the entries fall due.
    env.WriteProgramSettings(TestEnvironment::TipOffAtStartUp());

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

    const QString binary = QStringLiteral(QUILLMERE_BINARY);
    env.StartProcess({binary, QStringLiteral(":silent")});
    QThread::msleep(1500);
    // Without the countdown, as a request of 1000 or more leaves the program.
    env.StartProcess({binary, QStringLiteral("1000")}).WaitForExit(10000);

    // The mock stamps its calls in whole seconds only: watch its log closely instead and
    // take the moment each new call shows up (a few milliseconds of polling included).
    QDBusConnection bus = QDBusConnection::connectToBus(logind.BusAddress(), QStringLiteral("due-delay-bench"));
    const qint64 end = (first + entries + 2) * 1000;
    std::vector<double> delays;
    int seen = 0;
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        const int count = SuspendCount(bus, logind);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (; seen < count; ++seen)
            delays.push_back(static_cast<double>(now - (first + seen) * 1000));
        QThread::usleep(1000);
    }
    std::printf("entries %d, actions seen %zu\n", entries, delays.size());
    if (delays.empty())
        return 1;
    std::sort(delays.begin(), delays.end());
    std::printf("delay from due second to action: median %.1f ms, 90%% %.1f ms, max %.1f ms (n=%zu)\n",
                delays[delays.size() / 2], delays[delays.size() * 9 / 10], delays.back(), delays.size());
    return 0;
}
