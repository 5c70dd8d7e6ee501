#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <memory>

#include "app/IInstanceChannel.h"

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace quillmere {

// The single running copy of one user: a local socket in $XDG_RUNTIME_DIR that only the
// same user can reach. FindRunningCopy probes and, when no copy answers, makes this
// process the running copy; requests received before Serve() wait for it.
//
// One request per connection, one line of printable ASCII each: "show\n", "daily\n" or
// "run <code>\n" with the code as a decimal unsigned 32-bit number. The running copy
// answers "done\n" to a run request once its handler has returned.
class CLocalInstanceChannel : public QObject, public IInstanceChannel {
    Q_OBJECT
public:
    // Serve: finding no copy makes this process the running copy. LookOnly: only looks for a
    // copy that already listens, without the lock and without listening (a quick hand-off
    // before the window system is up; the full look under the lock follows when it fails).
    enum class Role { Serve, LookOnly };

    explicit CLocalInstanceChannel(QObject* parent = nullptr);
    explicit CLocalInstanceChannel(Role role, QObject* parent = nullptr);
    ~CLocalInstanceChannel() override;

    bool FindRunningCopy() override;
    void ShowRunningCopy() override;
    void PostDailyActions() override;
    bool SendRunAction(int code) override;

    // Starts handing requests to the target, the queued ones first; they arrive from the
    // event loop, never from inside this call.
    void Serve(IInstanceRequests* target);

private:
    struct Request {
        enum class Kind { Show, Daily, Run };
        Kind kind = Kind::Show;
        unsigned code = 0;
        QPointer<QLocalSocket> replyTo;
    };

    static QString RuntimeFolder();
    static bool LockFolder(QLockFile& lock);
    static bool ParseRequest(const QByteArray& line, Request& request);

    bool ConnectToRunningCopy();
    bool Listen();
    void PostRequest(const QByteArray& line);
    void AcceptConnections();
    void ReadRequest(QLocalSocket* socket);
    void Drop(QLocalSocket* socket);
    void ScheduleDelivery();
    void DeliverPending();

    QString socketPath_;
    Role role_ = Role::Serve;
    bool probed_ = false;
    bool foundRunningCopy_ = false;
    QLocalSocket* client_ = nullptr;  // second start: the connection to the running copy
    QLocalServer* server_ = nullptr;  // running copy
    IInstanceRequests* target_ = nullptr;
    std::deque<Request> pending_;
    bool deliveryScheduled_ = false;
};

}  // namespace quillmere
