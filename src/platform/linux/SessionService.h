#pragma once

#include <QString>
#include <QVariantList>

#include "system/RequestOutcome.h"

namespace quillmere {

// A service of the user's session on the session bus, asked one request at a time; each
// wait keeps the program's window served (CBusConnection).
class CSessionService {
public:
    static constexpr int kTimeoutMs = 5000;

    explicit CSessionService(const char* name) : name_(QLatin1String(name)) {}

    const QString& Name() const { return name_; }
    // A peer holds the name. True too when the program began to end during the question:
    // nothing is claimed either way then.
    bool Present() const;

    struct Reply {
        // Taken, or the error's code (the README's table) and the service's own words.
        RequestOutcome outcome;
        // Nobody holds the name, or there is no session bus.
        bool noPeer = false;
        // The peer has no such object, interface or method, or says it does not support
        // the request: another way may be tried.
        bool lacksRequest = false;
        // The reply's arguments, when it was one.
        QVariantList arguments;
    };
    // Without an answer because the program began to end, the reply is taken: whether the
    // service took the request is unknown, so it is reported neither way.
    Reply Call(const QString& path, const QString& interface, const QString& method,
               const QVariantList& args = {}) const;

private:
    QString name_;
};

}  // namespace quillmere
