#pragma once

#include <QObject>
#include <string>
#include <string_view>

#include "platform/linux/UniqueFd.h"

class QSocketNotifier;

namespace quillmere {

// One end of a local stream socket on the event loop: what arrives is gathered for the
// reader, and what is written leaves as the peer takes it, so a slow peer holds up nobody.
// A peer that went away ends the connection, never the program (no SIGPIPE).
class CLocalConnection : public QObject {
    Q_OBJECT
public:
    // Takes a connected, non-blocking descriptor.
    CLocalConnection(CUniqueFd fd, QObject* parent);
    ~CLocalConnection() override;

    bool IsOpen() const { return fd_.IsOpen(); }
    // What has arrived and not been taken; the reader takes what it uses.
    std::string& Received() { return received_; }
    // Queues the text after what is still on its way.
    void Write(std::string_view text);
    bool IsWriting() const { return !unsent_.empty(); }
    // Closes once everything written has left.
    void CloseAfterWriting();
    // Closes at once, without Closed.
    void Abort();

signals:
    void ReadyRead();
    // The peer went away, the connection failed, or CloseAfterWriting is through.
    void Closed();

private:
    void ReadSome();
    void SendSome();
    void Close();

    CUniqueFd fd_;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    std::string received_;
    std::string unsent_;
    bool closing_ = false;
};

}  // namespace quillmere
