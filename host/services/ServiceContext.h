#pragma once

#include "host/data/SqliteConnection.h"
#include "host/services/ServerLink.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace host {

// What the host's service objects share: the ERP database (opened on first use), the
// installation's help folder, the user signed in to the host program and, when the installation's
// data lives with an application server, the link to it. One context per services object.
class ServiceContext {
public:
    ServiceContext(QString databasePath, QString helpFolder, QString signedInUser,
                   ServerLink::Opener server = {});

    // Opens the database; raises platform::AutomationError with the reason when it cannot.
    Database& database() { return connection().database(); }
    SqliteConnection& connection();
    bool isConnected() const { return m_db && m_db->database().isOpen(); }
    const QString& databasePath() const { return m_path; }
    const QString& helpFolder() const { return m_helpFolder; }
    // Fixed when the services are registered; the rights of the server functions are checked against it.
    const QString& signedInUser() const { return m_signedInUser; }
    // The application server that holds the condition sets and the system information; null when
    // the database file answers for them.
    ServerLink* server() { return m_server.get(); }

    QString formCreateStyle;
    QStringList helpRequests; // "prefix:id" of every CallHelp, in order

private:
    QString m_path;
    QString m_helpFolder;
    QString m_signedInUser;
    std::unique_ptr<SqliteConnection> m_db;
    std::unique_ptr<ServerLink> m_server;
};

using ServiceContextPtr = std::shared_ptr<ServiceContext>;

} // namespace host
