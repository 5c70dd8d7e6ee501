#include "harness/X11TestClient.h"

#include <stdexcept>

#include <QCoreApplication>
#include <QElapsedTimer>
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

X11TestClient::X11TestClient(TestEnvironment& env, const QStringList& windows)
    : process_(env.StartProcess(QStringList{QStringLiteral(QUILLMERE_X11_CLIENT)} + windows)) {
    QElapsedTimer timer;
    timer.start();
    while (!process_.LogText().split(QLatin1Char('\n')).contains(QStringLiteral("ready"))) {
        if (!process_.IsRunning() || timer.elapsed() > 10000)
            throw std::runtime_error("the X test client did not come up: " + process_.LogText().toStdString());
        Rest();
    }
    lines_ = process_.LogText().split(QLatin1Char('\n'));
}

std::uint32_t X11TestClient::Id(const std::string& label) const {
    const QString prefix = QStringLiteral("window %1 ").arg(QString::fromStdString(label));
    for (const QString& line : lines_) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).toUInt();
    }
    throw std::runtime_error("the X test client has no window " + label);
}

std::set<std::string> X11TestClient::Closed() const {
    std::set<std::string> closed;
    for (const QString& line : process_.LogText().split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("close ")))
            closed.insert(line.mid(6).toStdString());
    }
    return closed;
}

std::set<std::string> X11TestClient::WaitForCloses(const std::set<std::string>& expected, int timeoutMs) const {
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
    timer.restart();
    while (timer.elapsed() < kSettleMs)
        Rest();
    return Closed();
}

}  // namespace quillmere::test
