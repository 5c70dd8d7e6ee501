/*
 * Starts a test client that owns windows, and learns from what it prints which of them were asked
 * to close. The client's log is the one channel: the constructor polls it for the "ready" line,
 * and the later queries parse the whole text again, so no close state is held here.
 */
#include "harness/CloseRecordingClient.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace quillmere::test {
namespace {

// Time for a request that should not come to arrive all the same.
constexpr int kSettleMs = 400;

void Rest() {
    QCoreApplication::processEvents();
    QThread::msleep(20);
}

}  // namespace

CloseRecordingClient::CloseRecordingClient(TestEnvironment& env, const QString& program, const QStringList& windows)
    : process_(env.StartProcess(QStringList{program} + windows)) {
    QElapsedTimer timer;
    timer.start();
    while (!process_.LogText().split(QLatin1Char('\n')).contains(QStringLiteral("ready"))) {
        if (!process_.IsRunning() || timer.elapsed() > 10000)
            throw std::runtime_error(QFileInfo(program).fileName().toStdString() +
                                     " did not come up: " + process_.LogText().toStdString());
        Rest();
    }
    lines_ = process_.LogText().split(QLatin1Char('\n'));
}

std::set<std::string> CloseRecordingClient::Closed() const {
    std::set<std::string> closed;
    for (const QString& line : process_.LogText().split(QLatin1Char('\n'))) {
        // The prefix is six characters long, so "close term" gives "term". Repeated requests for
        // one label fold into a single entry of the set.
        if (line.startsWith(QStringLiteral("close ")))
            closed.insert(line.mid(6).toStdString());
    }
    return closed;
}

std::set<std::string> CloseRecordingClient::WaitForCloses(const std::set<std::string>& expected, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    auto all = [&] {
        const std::set<std::string> closed = Closed();
        for (const std::string& label : expected) {
            if (!closed.count(label))
                return false;
        }
        return true;
    };
    while (!all() && timer.elapsed() < timeoutMs)
        Rest();
    // This pause runs in full even when the wait above timed out, so the default call can take
    // about 5400 ms.
    timer.restart();
    while (timer.elapsed() < kSettleMs)
        Rest();
    return Closed();
}

}  // namespace quillmere::test
