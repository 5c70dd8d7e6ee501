#pragma once

#include <QObject>
#include <functional>

#include "app/ITerminationWatcher.h"

class QSocketNotifier;

namespace quillmere {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the UI thread, through a pipe that the
// handler writes one byte to (the only thing a signal handler may safely do). The handlers
// are in place from Watch until the watcher goes.
class CUnixSignalWatcher : public QObject, public ITerminationWatcher {
    Q_OBJECT
public:
    explicit CUnixSignalWatcher(QObject* parent = nullptr);
    ~CUnixSignalWatcher() override;

    void Watch(std::function<void()> onRequest) override;

private:
    void OnReadable();

    QSocketNotifier* notifier_ = nullptr;
    std::function<void()> onRequest_;
};

}  // namespace quillmere
