/*
 * Gives the services that share a context one database connection, opened at the first request and
 * checked for its message catalogue before it is kept. The link to an application server exists
 * only when an opener is passed in.
 */
#include "host/services/ServiceContext.h"

#include "platform/automation/AutomationObject.h"

namespace host {

ServiceContext::ServiceContext(QString databasePath, QString helpFolder, QString signedInUser,
                               ServerLink::Opener server)
    : m_path(std::move(databasePath)), m_helpFolder(std::move(helpFolder)),
      m_signedInUser(std::move(signedInUser).trimmed()) {
    if (server)
        m_server = std::make_unique<ServerLink>(std::move(server), m_signedInUser);
}

SqliteConnection& ServiceContext::connection() {
    if (!isConnected()) {
        try {
            Database db(m_path, Database::Mode::ReadWrite);
            if (!db.tableExists(QStringLiteral("ADMMS")))
                throw DatabaseError(
                    QStringLiteral("\"%1\" is not an ERP database (no message catalogue)").arg(m_path));
            // Stored only after the check, so a refused file leaves isConnected false and the next
            // request tries again.
            m_db = std::make_unique<SqliteConnection>(std::move(db));
        } catch (const DatabaseError& e) {
            throw platform::AutomationError(QStringLiteral("AnvorWorkCenter.Manager: %1").arg(e.text()));
        }
    }
    return *m_db;
}

} // namespace host
