#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <memory>
#include <string>
#include <sys/types.h>

#include "platform/linux/UniqueFd.h"
#include "system/IInstanceChannel.h"
#include "system/IInstanceRequests.h"
#include "system/IInstanceServer.h"

class QLockFile;
class QSocketNotifier;
class QTimer;

namespace quillmere {

class CLocalConnection;

// The single running copy of one user: a local socket in a folder that only this user can
// write to (CRunningCopyFolder). The running
// copy holds the folder's lock for its whole life, so a start that finds the lock held
// knows that a copy owns the socket even when it does not answer, and leaves it alone.
// FindRunningCopy probes and, when no copy owns the folder, makes this process the running
// copy; requests received before Serve() wait for it.
//
// Protocol. One request per connection, one line of printable ASCII each: "show\n",
// "daily\n" or "run <code> <giveUpAt>\n" with the code as a decimal unsigned 32-bit number
// and the moment the sender gives up unless it hears from the copy (CLOCK_MONOTONIC in
// milliseconds; a line without it is taken too). A run request read after that moment is
// dropped and logged, never run: its sender has told its user that it may not have been
// carried out, and one who tries again would get it twice. For a run request taken the
// running copy sends "wait\n" at once and every few seconds while its handler works (a
// countdown may take an hour), then, once the handler has returned, "done\n", "cancelled\n"
// or "refused <reason>\n" (see system/InstanceRequest.h). A second start that hears nothing for
// a while takes the copy as stopped. Both ends check that the other
// is the same user (SO_PEERCRED).
class CLocalInstanceChannel : public QObject, public IInstanceServer {
    Q_OBJECT
public:
    // Serve: finding no copy makes this process the running copy. LookOnly: only looks for a
    // copy that answers at once, without the lock and without listening (a quick hand-off
    // before the window system is up; the full look under the lock follows when it fails).
    enum class Role { Serve, LookOnly };

    // The waits of the protocol, in milliseconds; tests shorten them.
    struct Timing {
        int keepAlive = 3000;       // running copy: between two "wait" lines
        int answerSilence = 12000;  // second start: this long without a word means stopped
        int probe = 5000;           // one connection attempt (slow only with a full backlog)
        int find = 10000;           // how long a start waits for the lock's owner to answer
        int socketCheck = 5000;     // running copy: how often it checks its socket file
    };

    explicit CLocalInstanceChannel(QObject* parent = nullptr);
    explicit CLocalInstanceChannel(Role role, QObject* parent = nullptr);
    ~CLocalInstanceChannel() override;

    // Before FindRunningCopy.
    void SetTiming(const Timing& timing) { timing_ = timing; }

    RunningCopy FindRunningCopy() override;
    void ShowRunningCopy() override;
    void PostDailyActions() override;
    std::optional<ActionResult> SendRunAction(int code) override;

    void Serve(IInstanceRequests* target) override;

private:
    struct Request {
        // Dropped: a run request read after its sender had given up, to be logged.
        enum class Kind { Show, Daily, Run, Dropped };
        Kind kind = Kind::Show;
        unsigned code = 0;
        QPointer<CLocalConnection> replyTo;
    };
    enum class Probe { Connected, NoListener, Busy, Foreign };

    static bool ParseRequest(const std::string& line, Request& request);

    RunningCopy FindUnderLock(const QString& folder);
    Probe Connect(int timeoutMs);
    bool Listen();
    void StopListening();
    void CheckSocket();
    // Watches the socket's folder for the socket being taken away; false when it cannot.
    bool WatchSocketFolder();
    void PostRequest(const char* line);
    void AcceptConnections();
    void ReadRequest(CLocalConnection* connection);
    void Drop(CLocalConnection* connection);
    void ScheduleDelivery();
    void DeliverPending();

    QString socketPath_;
    Role role_ = Role::Serve;
    Timing timing_;
    bool probed_ = false;
    RunningCopy found_ = RunningCopy::Absent;
    CUniqueFd client_;  // second start: the connection to the running copy, non-blocking
    // Running copy: the lock, held until the end, and the listening socket with the
    // identity of its file.
    std::unique_ptr<QLockFile> lock_;
    int listenFd_ = -1;
    dev_t socketDevice_ = 0;
    ino_t socketInode_ = 0;
    QSocketNotifier* acceptNotifier_ = nullptr;
    // The watch on the socket's folder, else a timer that looks at the socket now and then.
    int watchFd_ = -1;
    QSocketNotifier* watchNotifier_ = nullptr;
    QTimer* socketCheck_ = nullptr;
    IInstanceRequests* target_ = nullptr;
    std::deque<Request> pending_;
    bool deliveryScheduled_ = false;
};

}  // namespace quillmere
