#pragma once

#include <QObject>
#include <condition_variable>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

#include "system/ITerminationWatcher.h"

namespace quillmere {

// Turns SIGTERM, SIGINT and SIGHUP into a call on the UI thread. The handler writes the
// signal and its sender to a pipe (the only thing a signal handler may safely do); a thread
// of the watcher's own reads it, hands the request to the UI thread's event loop and waits
// for the UI thread to take it up. When that does not happen within the grace (the UI
// thread is stuck: a FIFO, a bus or a display that does not answer), the thread says its
// last word and the signal ends the process the system's way. SIGPIPE is caught too and
// does nothing: a closed standard error is no reason to end, and its write just fails.
// The handlers are in place from Watch until the watcher goes.
class CUnixSignalWatcher : public QObject, public ITerminationWatcher {
    Q_OBJECT
public:
    explicit CUnixSignalWatcher(QObject* parent = nullptr);
    ~CUnixSignalWatcher() override;

    void Watch(Request onRequest, Request lastWord) override;

    // A signal in words: "SIGTERM from process 1234 (kill)"; code is the signal's si_code.
    static std::string Describe(int signalNumber, int code, pid_t sender);

private:
    void WatchPipe();
    void Take(unsigned serial, const std::string& who);

    Request onRequest_;
    Request lastWord_;
    std::thread thread_;
    int stop_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned taken_ = 0;
    bool stopping_ = false;
};

}  // namespace quillmere
