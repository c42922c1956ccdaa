#pragma once

#include "platform/automation/AutomationObject.h"

#include <functional>

namespace host {

// The host services' way to the application server "VazeruvI.Class1", for what lives in the
// server's database: the saved condition sets and the system information. The server object is
// opened on first use and connected as the user the services are signed in as, so the server
// checks that user's rights; a connection that broke is opened again on the next call.
class ServerLink {
public:
    // Gives a new server object, not yet connected; raises AutomationError, or NetworkError when
    // no server can be reached.
    using Opener = std::function<platform::AutomationPtr()>;

    ServerLink(Opener open, QString signedInUser);

    // `operation` with `args` in a session for `company` and `database` (empty: the one the
    // session has, else the server's main database). Raises what the server raises; when the
    // server cannot be reached or the connection breaks, a NetworkError with the coded message
    // "E;000006;..." (not reached) or "E;000007;..." (broke off).
    platform::Variant call(const QString& operation, platform::VariantArgs args, const QString& company,
                           const QString& database);

private:
    void connect(const QString& company, const QString& database);

    Opener m_open;
    QString m_user;
    platform::AutomationPtr m_server;
    bool m_connected = false;
    QString m_company, m_database;
};

} // namespace host
