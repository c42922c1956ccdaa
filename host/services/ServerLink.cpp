#include "host/services/ServerLink.h"

#include "platform/network/NetworkError.h"

namespace host {

using platform::NetworkError;
using platform::Variant;

namespace {

// The message catalogue's "the application server cannot be reached".
const QString NotReached = QStringLiteral("E;000006;");

bool isCoded(const QString& text) {
    return text.size() > 9 && text[1] == QLatin1Char(';') && text[8] == QLatin1Char(';');
}

} // namespace

ServerLink::ServerLink(Opener open, QString signedInUser)
    : m_open(std::move(open)), m_user(std::move(signedInUser)) {}

void ServerLink::connect(const QString& company, const QString& database) {
    if (!m_server) {
        try {
            m_server = m_open();
        } catch (const NetworkError& e) {
            throw NetworkError(isCoded(e.text()) ? e.text() : NotReached + e.text());
        }
        if (!m_server)
            throw NetworkError(NotReached + QStringLiteral("no application server object"));
        m_connected = false;
    }
    const QString db = database.isEmpty() && m_connected && company == m_company ? m_database : database;
    if (m_connected && company == m_company && db == m_database)
        return;
    m_connected = false;
    // The program and main table matter only to the rights of report queries, not asked for here.
    m_server->call(QStringLiteral("Connect"),
                   {Variant(QList<Variant>{QString(), m_user, company, db, QString()})});
    m_connected = true;
    m_company = company;
    m_database = db;
}

Variant ServerLink::call(const QString& operation, platform::VariantArgs args, const QString& company,
                         const QString& database) {
    try {
        connect(company, database);
        return m_server->call(operation, args);
    } catch (const NetworkError&) {
        // The next call starts on a new connection, to the first server that answers then.
        m_server.reset();
        m_connected = false;
        throw;
    }
}

} // namespace host
