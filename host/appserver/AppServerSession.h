#pragma once

#include "host/appserver/AppServerOptions.h"
#include "host/appserver/AppServerSettings.h"
#include "host/appserver/PrintCountPolicy.h"
#include "host/appserver/SessionRights.h"
#include "host/appserver/SqlDialectAdapter.h"
#include "host/appserver/SqlSchema.h"
#include "host/data/SqlConnection.h"

#include "platform/variant/Variant.h"

#include <map>
#include <memory>

namespace host {

// The work behind the application server's operations, for one client connection. Every
// operation but connect() raises AutomationError until connect() succeeded.
class QueryCursor;

class AppServerSession {
public:
    // `signedInUser`: the user a networked session signed in as, the only one it may connect as;
    // empty for the in-process server of one machine, whose files are the user's own.
    explicit AppServerSession(AppServerSettings settings, AppServerOptions options = {},
                              QString signedInUser = {});
    ~AppServerSession();

    // Opens the database named by `database` (empty: the main one) and checks that the user exists and
    // belongs to the company. A failure leaves the session unconnected. The user's rights decide
    // what every later statement sees (SessionRights).
    void connect(const QString& programId, const QString& userId, const QString& companyId,
                 const QString& database, const QString& mainTable);
    bool connected() const { return m_connected; }
    const QString& userId() const { return m_userId; }

    platform::Variant powerData();
    int sqlType() const { return m_settings.sqlType; }

    // One SELECT, adapted; all its rows as one data packet.
    platform::Variant dataRequest(const QString& sql);
    // One SELECT, adapted, read packet by packet: the session keeps the query of `provider` (a
    // new request replaces it) and answers its first packet of up to `packetRecords` rows (<= 0:
    // as many as the limits allow). The limits bound each packet, not the result.
    platform::Variant dataRequest(const QString& provider, const QString& sql, qint64 packetRecords);
    // The next packet of the query `provider` keeps; raises when it keeps none.
    platform::Variant nextPacket(const QString& provider, qint64 count);
    // One statement, adapted: the rows of a query, or the rows an insert into the send log (or
    // a change to a table the options name) changed.
    qint64 runFreeSql(const QString& sql);
    // Raises the counter column `field` of `table` by one where the key equalities of `condition`
    // hold, in one UPDATE (checkPrintCount says what is accepted).
    qint64 updatePrintCount(const QString& table, const QString& field, const QString& condition);
    // The counts of a whole print run, in one transaction: all are raised or none.
    qint64 updatePrintCounts(const QList<PrintCountGroup>& groups);
    platform::Variant signOffData(const QString& request);
    // A condition-set server function (GETUSERDEFOPTION, INSERTUSERDEFOPTION, DELUSERDEFOPTION) with
    // the rights of the connected user, whatever owner the parameters name.
    platform::Variant serverFunction(const QString& name, const platform::Variant& params);
    // The system information of `company`: a 2 x n array of keys and values, empty when it has none.
    platform::Variant sysInfo(const QString& company);

    // The adapter of the connected database (the benchmark times it on its own).
    const SqlDialectAdapter& adapter() const;
    SqlConnection& database();

private:
    void requireConnected(const char* operation) const;
    // The checked UPDATE of one print count; raises SqlError for a table, a column or a
    // condition the call may not name. Every print-count call goes through it.
    QString printCountStatement(const QString& table, const QString& field, const QString& condition) const;
    // Tokenizes once and refuses anything but one statement of the kinds given.
    SqlDialectAdapter::Result adaptSingle(const QString& sql, QStringList kinds) const;
    // The connection target for a database name given at connect.
    QString targetFor(const QString& database) const;
    // The user's permission letters for the program connected.
    QString permissionLetters(SqlConnection& db) const;

    AppServerSettings m_settings;
    AppServerOptions m_options;
    SqlConnectionPtr m_db;
    SqlSchema m_schema;
    std::unique_ptr<SqlDialectAdapter> m_adapter;
    bool m_connected = false;
    QString m_programId, m_userId, m_companyId, m_mainTable;
    QString m_userRole, m_userGroup, m_userName;
    QString m_signedInUser;
    SessionRights m_rights;
    // Open queries by provider (upper case); they read through m_db, so they go first.
    std::map<QString, std::unique_ptr<QueryCursor>> m_cursors;
};

} // namespace host
