#pragma once

#include "system/IDialUpConnections.h"

namespace quillmere {

// The dial-up connections of the remote access library (rasapi32.dll, bound at run time),
// through the machine-call table.
class CRasDialUp : public IDialUpConnections {
public:
    // How many times the list is asked for, each time with the size the last answer
    // reported as needed.
    static constexpr int kListAttempts = 5;
    // Between two status queries while a connection closes.
    static constexpr unsigned kStatusPollMilliseconds = 50;

    // RasEnumConnectionsA into a buffer of the process heap: one entry at first, then the
    // size the system asks for after ERROR_BUFFER_TOO_SMALL; ERROR_NOT_ENOUGH_MEMORY when
    // it cannot be had, or the last error after the fifth attempt.
    unsigned List(std::vector<Connection>& connections) override;
    // RasGetConnectStatusA says ERROR_INVALID_HANDLE.
    bool IsGone(Connection connection) override;
    bool HangUp(Connection connection) override;
    // Checks the status again and again, the thread's messages served in between, until
    // the connection is gone or the time is up.
    bool WaitUntilGone(Connection connection, int timeoutMilliseconds) override;
};

}  // namespace quillmere
