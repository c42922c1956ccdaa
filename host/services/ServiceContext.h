#pragma once

#include "host/data/Database.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace host {

// What the host's service objects share: the ERP database (opened on first use), the
// installation's help folder and the user signed in to the host program. One context per
// services object.
class ServiceContext {
public:
    ServiceContext(QString databasePath, QString helpFolder, QString signedInUser);

    // Opens the database; raises platform::AutomationError with the reason when it cannot.
    Database& database();
    bool isConnected() const { return m_db && m_db->isOpen(); }
    const QString& databasePath() const { return m_path; }
    const QString& helpFolder() const { return m_helpFolder; }
    // Fixed when the services are registered; the rights of the server functions are checked against it.
    const QString& signedInUser() const { return m_signedInUser; }

    QString formCreateStyle;
    QStringList helpRequests; // "prefix:id" of every CallHelp, in order

private:
    QString m_path;
    QString m_helpFolder;
    QString m_signedInUser;
    std::unique_ptr<Database> m_db;
};

using ServiceContextPtr = std::shared_ptr<ServiceContext>;

} // namespace host
