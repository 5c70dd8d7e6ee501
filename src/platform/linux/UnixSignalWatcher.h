#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillmere {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the UI thread, through a pipe that
// the handler writes one byte to (the only thing a signal handler may safely do).
class CUnixSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit CUnixSignalWatcher(QObject* parent = nullptr);
    ~CUnixSignalWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void OnReadable();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace quillmere
