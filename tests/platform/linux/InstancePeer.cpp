// A second process for the single-instance tests: it starts the way the program does and
// reports on stdout what happened, one line per event, so the test can follow it.
//
//   instance_peer start <request> [--gate] [--run-delay MS] [--fast]
//       request: show | daily | silent | run:<code>
//       Looks for the running copy. Found: hands it the request, prints "found" and
//       "result <0|1>" (0: the copy went away or stopped answering; for a run the copy
//       answered otherwise, "result cancelled" or "result refused <reason>"), ends. There but not answering: prints "unreachable", ends with 1.
//       Not found: prints "server", serves and prints "got show",
//       "got daily" or "got run <code>" for each request (a run handler takes MS
//       milliseconds in a nested event loop and prints "returned run <code>"; a run request
//       that came too late prints "dropped run <code>"), until its
//       stdin closes. With --gate it first waits for a line on stdin, so that several
//       peers can start at the same moment. --fast shortens the protocol's waits.
//   instance_peer hold-lock <folder>
//       Takes the lock and listens on the socket, as a copy caught in the middle of its
//       start, prints "ready" and waits to be killed.
//   instance_peer answer <folder> <piece>...
//       Plays a running copy with Qt's own local sockets: listens, prints "ready", and to
//       the first start prints "got <its line>", sends it the pieces a moment apart and
//       closes the connection.

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>

#include "FastInstanceTiming.h"
#include "platform/linux/LocalInstanceChannel.h"
#include "system/IInstanceChannel.h"
#include "system/IInstanceRequests.h"

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class CPrintingRequests : public quillmere::IInstanceRequests {
public:
    explicit CPrintingRequests(int runDelayMs) : runDelayMs_(runDelayMs) {}
    void OnShowRequest() override { Say("got show"); }
    void OnDailyActionsRequest() override { Say("got daily"); }
    quillmere::ActionResult OnRunActionRequest(unsigned code) override {
        Say("got run " + std::to_string(code));
        if (runDelayMs_ > 0) {
            QEventLoop loop;
            QTimer::singleShot(runDelayMs_, &loop, &QEventLoop::quit);
            loop.exec();
        }
        Say("returned run " + std::to_string(code));
        return {};
    }
    void OnRunActionDropped(unsigned code) override { Say("dropped run " + std::to_string(code)); }

private:
    int runDelayMs_;
};

int Start(int argc, char** argv) {
    const std::string request = argv[2];
    bool gate = false;
    bool fast = false;
    int runDelayMs = 0;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gate") == 0)
            gate = true;
        else if (std::strcmp(argv[i], "--fast") == 0)
            fast = true;
        else if (std::strcmp(argv[i], "--run-delay") == 0 && i + 1 < argc)
            runDelayMs = std::atoi(argv[++i]);
    }
    if (gate) {
        char line[16];
        if (!std::fgets(line, sizeof line, stdin))
            return 4;
    }

    quillmere::CLocalInstanceChannel channel;
    if (fast)
        channel.SetTiming(quillmere::FastInstanceTiming());
    const quillmere::RunningCopy copy = channel.FindRunningCopy();
    if (copy == quillmere::RunningCopy::Unreachable) {
        Say("unreachable");
        return 1;
    }
    if (copy == quillmere::RunningCopy::Found) {
        Say("found");
        std::optional<quillmere::ActionResult> result = quillmere::ActionResult{};
        if (request == "show")
            channel.ShowRunningCopy();
        else if (request == "daily")
            channel.PostDailyActions();
        else if (request.rfind("run:", 0) == 0)
            result = channel.SendRunAction(std::atoi(request.c_str() + 4));
        if (!result)
            Say("result 0");
        else if (result->outcome == quillmere::ActionResult::Outcome::Cancelled)
            Say("result cancelled");
        else if (result->outcome == quillmere::ActionResult::Outcome::Refused)
            Say("result refused " + result->reason);
        else
            Say("result 1");
        return 0;
    }

    Say("server");
    CPrintingRequests requests(runDelayMs);
    channel.Serve(&requests);
    // Serve until the test closes our stdin.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

int HoldLock(const char* folder) {
    const QString base = QString::fromLocal8Bit(folder) + QStringLiteral("/Quillmere");
    QLockFile lock(base + QStringLiteral(".lock"));
    if (!lock.tryLock())
        return 5;
    QLocalServer server;
    if (!server.listen(base + QStringLiteral(".socket")))
        return 6;
    Say("ready");
    for (;;)
        ::pause();
}

int Answer(int argc, char** argv) {
    QLocalServer server;
    if (!server.listen(QString::fromLocal8Bit(argv[2]) + QStringLiteral("/Quillmere.socket")))
        return 6;
    Say("ready");
    if (!server.waitForNewConnection(30000))
        return 7;
    QLocalSocket* start = server.nextPendingConnection();
    while (!start->canReadLine()) {
        if (!start->waitForReadyRead(30000))
            return 8;
    }
    Say("got " + start->readLine().trimmed().toStdString());
    for (int i = 3; i < argc; ++i) {
        start->write(argv[i]);
        start->waitForBytesWritten(5000);
        QThread::msleep(50);
    }
    start->disconnectFromServer();
    if (start->state() != QLocalSocket::UnconnectedState)
        start->waitForDisconnected(5000);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "start") == 0)
        return Start(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "hold-lock") == 0)
        return HoldLock(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "answer") == 0)
        return Answer(argc, argv);
    std::fprintf(stderr,
                 "usage: %s start <request> [--gate] [--run-delay MS] [--fast] | hold-lock <folder> | answer <folder> "
                 "<piece>...\n",
                 argv[0]);
    return 2;
}
