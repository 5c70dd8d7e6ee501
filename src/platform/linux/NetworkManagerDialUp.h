#pragma once

#include <map>
#include <vector>

#include <QString>

#include "system/IDialUpConnections.h"

namespace quillmere {

class CBusConnection;

// The dial-up connections as NetworkManager has them on the system bus: its active
// connections of the types that dial (mobile broadband, PPP over Ethernet, Bluetooth
// dial-up). A connection's handle stands for its active connection object.
class CNetworkManagerDialUp : public IDialUpConnections {
public:
    // How long one question to NetworkManager may take.
    static constexpr int kCallTimeoutMs = 5000;
    // Deactivating may ask polkit, which may ask the user.
    static constexpr int kHangUpTimeoutMs = 25000;
    // The wait asks again this often, should a signal get lost.
    static constexpr int kPollIntervalMs = 1000;

    // The error codes of List are those of a refused power request (DBusErrorCodes.h):
    // 1722 NetworkManager is not on the bus (or there is no bus), 5 access denied,
    // 1460 no answer in time.
    unsigned List(std::vector<Connection>& connections) override;
    // Gone: the object is no longer there, or its state is deactivated. A question that
    // gets no answer counts as not gone.
    bool IsGone(Connection connection) override;
    // Asks NetworkManager to deactivate it; a refusal shows as the connection staying.
    bool HangUp(Connection connection) override;
    bool WaitUntilGone(Connection connection, int timeoutMilliseconds) override;

private:
    Connection HandleOf(const QString& path);
    // Empty for a handle this object never gave out.
    QString PathOf(Connection connection) const;
    static bool IsGoneOn(CBusConnection& bus, const QString& path, int timeoutMs);

    std::map<Connection, QString> paths_;
    Connection lastHandle_ = 0;
};

}  // namespace quillmere
