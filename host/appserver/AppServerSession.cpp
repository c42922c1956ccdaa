/*
 * Carries out the application server's operations for one client over one database connection.
 * connect checks user and company and then builds the connection, schema, rights and dialect
 * adapter that the other operations share; until it succeeds they refuse to run. Data requests and
 * free SQL pass through adaptSingle, which adapts the text and admits a single statement of an
 * accepted kind, while print counts are built from checked parts. Queries read in packets keep
 * their cursor in m_cursors between calls.
 */
#include "host/appserver/AppServerSession.h"

#include "host/appserver/PrintCountPolicy.h"
#include "host/appserver/QueryCursor.h"
#include "host/appserver/SignOffHistory.h"
#include "host/appserver/SignOffRequest.h"
#include "host/appserver/SqlRunner.h"
#include "host/appserver/SqlTokenizer.h"
#include "host/appserver/StatementPolicy.h"
#include "host/services/ConditionSetStore.h"
#include "host/services/VarManager.h"

#include "platform/automation/AutomationObject.h"

namespace host {

using platform::AutomationError;
using platform::Variant;

namespace {

// The database's and the adapter's errors reach the caller as the automation error they raise.
template <typename F> auto guarded(F&& f) {
    // Runs f and returns its result. Other exceptions, such as an AutomationError raised inside f,
    // pass through unchanged, so checks within a guarded block can raise their own message.
    try {
        return f();
    } catch (const SqlError& e) {
        throw AutomationError(e.text());
    } catch (const DatabaseError& e) {
        throw AutomationError(e.text());
    }
}

} // namespace

AppServerSession::AppServerSession(AppServerSettings settings, AppServerOptions options, QString signedInUser)
    : m_settings(std::move(settings)), m_options(std::move(options)),
      m_signedInUser(std::move(signedInUser)) {}

// Defined in this file because destroying the cursors in m_cursors needs the full definition of
// QueryCursor, which is included above.
AppServerSession::~AppServerSession() = default;

void AppServerSession::requireConnected(const char* operation) const {
    if (!m_connected)
        throw AutomationError(
            QStringLiteral("%1: the connection has not connected").arg(QLatin1String(operation)));
}

// The reference holds only until the next connect, which destroys the adapter; the same goes for
// the connection that database() returns.
const SqlDialectAdapter& AppServerSession::adapter() const {
    requireConnected("adapter");
    return *m_adapter;
}

SqlConnection& AppServerSession::database() {
    requireConnected("database");
    return *m_db;
}

// Chooses the file or URL to open. A configured URL stands in for the main database file, while
// other databases keep their own files.
QString AppServerSession::targetFor(const QString& database) const {
    // A server given only a database URL serves that one database under any name.
    if (m_settings.databaseFile.isEmpty() && !m_options.database.isEmpty())
        return m_options.database;
    if (database.trimmed().isEmpty())
        return m_options.database.isEmpty() ? m_settings.databaseFile : m_options.database;
    const QString file = m_settings.fileForDatabase(database);
    // With a main file main.db and a URL configured, a name that maps to main.db opens the URL,
    // and one that maps to other.db opens that file.
    if (file == m_settings.databaseFile && !m_options.database.isEmpty())
        return m_options.database;
    return file;
}

void AppServerSession::connect(const QString& programId, const QString& userId, const QString& companyId,
                               const QString& database, const QString& mainTable) {
    // The old connection is given up before anything is checked, so a failed reconnect leaves the
    // session disconnected and not working on under the earlier user.
    m_connected = false;
    // The cursors were opened on m_db and therefore go before it.
    m_cursors.clear();
    m_adapter.reset();
    m_db.reset();
    if (userId.trimmed().isEmpty())
        throw AutomationError(QStringLiteral("Connect: no user ID"));
    if (companyId.trimmed().isEmpty())
        throw AutomationError(QStringLiteral("Connect: no company ID"));
    // Applies only when the session was created with a signed-in user. The comparison is exact, so
    // a difference in case or a trailing space is refused.
    if (!m_signedInUser.isEmpty() && userId != m_signedInUser)
        throw AutomationError(
            QStringLiteral("Connect: signed in as \"%1\", not as \"%2\"").arg(m_signedInUser, userId));
    const QString target = targetFor(database);
    guarded([&] {
        // The connection stays in a local until every check has passed; an exception before the
        // move to m_db closes it again.
        SqlConnectionPtr db = openSqlConnection(target);
        // The limits are set before the first query, so they cover the checks below as well.
        db->setStatementTimeout(m_options.statementTimeoutMs);
        db->setValueLimit(m_options.maxValueSize);
        if (queryText(*db, QStringLiteral("SELECT ML001 FROM CMSML WHERE ML001 = ?1"), {companyId}).isEmpty())
            throw AutomationError(QStringLiteral("Connect: unknown company \"%1\"").arg(companyId));
        QList<Variant> user;
        db->query(QStringLiteral("SELECT COMPANY, MF002, MF003, MF004 FROM ADMMF WHERE MF001 = ?1"), {userId},
                  [&](const QList<Variant>& cells) { user = cells; });
        // The list is filled only by the row callback, so it stays empty when the user has no row.
        // Its cells follow the SELECT: company, name, role, group.
        if (user.isEmpty())
            throw AutomationError(QStringLiteral("Connect: unknown user \"%1\"").arg(userId));
        if (platform::ScalarText(user[0]) != companyId)
            throw AutomationError(QStringLiteral("Connect: user \"%1\" does not belong to company \"%2\"")
                                      .arg(userId, companyId));
        m_userName = platform::ScalarText(user[1]);
        m_userRole = platform::ScalarText(user[2]);
        m_userGroup = platform::ScalarText(user[3]);
        m_schema = SqlSchema::fromDatabase(*db);
        // permissionLetters reads m_userId, m_programId and m_userRole, so all three must be set
        // before it is called below.
        m_programId = programId.trimmed().toUpper();
        m_userId = userId;
        // Letter 8 is the right to see amounts.
        const QString letters = permissionLetters(*db);
        // Index 7 is the eighth letter: "YYYYYYYN" takes the amount right away.
        m_rights = SessionRights::load(*db, m_schema, userId, letters.mid(7, 1) != QLatin1String("N"),
                                       m_options.amountColumns);
        m_db = std::move(db);
        return 0;
    });
    m_adapter = std::make_unique<SqlDialectAdapter>(m_schema);
    // The adapter receives a pointer to the member, so m_rights has to stay in place as long as
    // the adapter is in use.
    m_adapter->setRights(&m_rights);
    m_programId = programId.trimmed().toUpper();
    m_userId = userId;
    m_companyId = companyId;
    m_mainTable = mainTable.trimmed().toUpper();
    // Set last, so that an exception anywhere above leaves requireConnected refusing every
    // operation.
    m_connected = true;
}

QString AppServerSession::permissionLetters(SqlConnection& db) const {
    // The program's own row first, then the row for every program.
    const QString letters =
        queryText(db,
                  QStringLiteral("SELECT MR003 FROM ADMMR WHERE MR001 = ?1 AND MR002 IN (?2, '*') "
                                 "ORDER BY CASE WHEN MR002 = '*' THEN 1 ELSE 0 END"),
                  {m_userId, m_programId});
    if (!letters.isEmpty())
        return letters;
    // Without letters on record the role decides: "000000" gets every right, other roles get none.
    return m_userRole == QLatin1String("000000") ? QStringLiteral("YYYYYYYY") : QStringLiteral("NNNNNNNN");
}

Variant AppServerSession::powerData() {
    requireConnected("PowerData");
    return guarded([&] {
        const QString where =
            queryText(*m_db, QStringLiteral("SELECT MD003 FROM ADMMD WHERE MD001 = ?1 AND MD002 = ?2"),
                      {m_userId, m_mainTable});
        // The letters are read again on each call, so a change in the table shows here at once,
        // whereas m_rights keeps what connect loaded until the next connect.
        const QString letters = permissionLetters(*m_db);
        // Fields by position: 1 role, 4 permission letters; the others say whose rights these are.
        const QString fields =
            QStringList{m_userRole, m_userId, m_companyId, letters, m_programId, m_mainTable}.join(
                QLatin1Char(','));
        return Variant(QList<Variant>{where, fields, m_userName, m_userGroup});
    });
}

// Adapts the text and returns the result only if it is one statement whose first word is among
// kinds. Every check works on the adapted result's tokens, and a failed one raises before anything
// reaches the database.
SqlDialectAdapter::Result AppServerSession::adaptSingle(const QString& sql, QStringList kinds) const {
    SqlDialectAdapter::Result r = m_adapter->adapt(sql);
    const SqlTokens& t = r.tokens;
    if (t.isEmpty())
        throw SqlError(QStringLiteral("The SQL text holds no statement"));
    // A semicolon is allowed as the very last token. "SELECT 1;" passes, while "SELECT 1; SELECT
    // 2" is refused with the offset of the semicolon.
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isOperator(u";") && i != t.size() - 1)
            throw SqlError(QStringLiteral("One statement per call: a \";\" at offset %1 starts another")
                               .arg(t[i].position),
                           t[i].position);
    // These refusals come before the test of the kind and apply to SELECT as much as to changes.
    StatementPolicy::refuseLargeValueFunctions(t);
    StatementPolicy::refuseProcessFunctions(t);
    StatementPolicy::refuseHiddenTables(t);
    // The first token alone decides, so a query that begins with WITH is refused even where SELECT
    // is accepted.
    for (const QString& k : kinds)
        if (t[0].isKeyword(k))
            return r;
    throw SqlError(
        QStringLiteral("Only %1 accepted here, not \"%2\"").arg(kinds.join(QStringLiteral(", ")), t[0].text));
}

Variant AppServerSession::dataRequest(const QString& sql) {
    requireConnected("AS_DataRequest");
    return guarded([&] {
        const SqlRunner runner(*m_db, {m_options.maxRows, m_options.maxAnswerSize});
        return runner.query(adaptSingle(sql, {QStringLiteral("SELECT")}).sql);
    });
}

Variant AppServerSession::dataRequest(const QString& provider, const QString& sql, qint64 packetRecords) {
    requireConnected("AS_DataRequest");
    // The key is in upper case here and in nextPacket, so "provider1" and "Provider1" share one
    // open query.
    const QString key = provider.toUpper();
    // A new request ends the provider's earlier query even if the new one then fails, so
    // AS_GetRecords cannot go on handing out rows of the old one.
    m_cursors.erase(key);
    return guarded([&] {
        const QString adapted = adaptSingle(sql, {QStringLiteral("SELECT")}).sql;
        auto cursor = std::make_unique<QueryCursor>(
            m_db->openCursor(adapted, {}), SqlRunner::Limits{m_options.maxRows, m_options.maxAnswerSize});
        Variant packet = cursor->nextPacket(packetRecords);
        // Only a cursor with rows left is kept. One that the first packet exhausts is destroyed on
        // return, and a later AS_GetRecords then raises.
        if (!cursor->atEnd())
            m_cursors[key] = std::move(cursor);
        return packet;
    });
}

Variant AppServerSession::nextPacket(const QString& provider, qint64 count) {
    requireConnected("AS_GetRecords");
    const auto it = m_cursors.find(provider.toUpper());
    // The error is the same whether no query was opened or its last packet has been handed out.
    if (it == m_cursors.end())
        throw AutomationError(
            QStringLiteral("AS_GetRecords: %1 has no query with rows left to read").arg(provider));
    try {
        // guarded sits inside the try, so the error is already translated when the handler below
        // drops the cursor and passes it on.
        Variant packet = guarded([&] { return it->second->nextPacket(count); });
        if (it->second->atEnd())
            m_cursors.erase(it);
        return packet;
    } catch (...) {
        // A query that failed part way has nothing more to give.
        m_cursors.erase(it);
        throw;
    }
}

qint64 AppServerSession::runFreeSql(const QString& sql) {
    requireConnected("RunFreeSQL");
    return guarded([&] {
        const SqlDialectAdapter::Result r =
            adaptSingle(sql, {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                              QStringLiteral("DELETE")});
        const SqlRunner runner(*m_db, {m_options.maxRows, 0});
        // The configured tables go into this check, which also tells queries from changes. A query
        // answers with the number of its rows, not with the rows.
        if (StatementPolicy::checkFreeSql(r.tokens, m_options.freeSqlTables) ==
            StatementPolicy::FreeSql::Query)
            return runner.countRows(r.sql);
        // The company and user handed on are the session's own, as checked by connect.
        return runner.execute(StatementPolicy::sendLogForSession(r.tokens, r.sql, m_companyId, m_userId));
    });
}

QString AppServerSession::printCountStatement(const QString& table, const QString& field,
                                              const QString& condition) const {
    // Checks the names against the schema and the configured counter columns. The row condition
    // below uses the table from this result, not the caller's text.
    const PrintCountUpdate u =
        checkPrintCount(m_schema, m_options.printCountColumns, table, field, condition);
    // A user raises the counts of the rows they may see, no others.
    return printCountSql(u, m_rights.rowCondition(u.table));
}

qint64 AppServerSession::updatePrintCount(const QString& table, const QString& field,
                                          const QString& condition) {
    requireConnected("UpdatePrintCount");
    // A single statement needs no explicit transaction, unlike the grouped form below.
    return guarded([&] { return SqlRunner(*m_db).execute(printCountStatement(table, field, condition)); });
}

qint64 AppServerSession::updatePrintCounts(const QList<PrintCountGroup>& groups) {
    requireConnected("UpdatePrintCounts");
    return guarded([&] {
        // Every statement is checked before any runs; then all run in one transaction or none.
        // A run of many vouchers would hold every statement twice over its conditions: each is
        // made again when it runs.
        qsizetype statements = 0;
        for (const PrintCountGroup& g : groups)
            forEachPrintCountCondition(g, [&](const QString& condition) {
                // Called for its checks; the text is thrown away. With groups of 3 and 2
                // conditions this pass builds five statements, and if the fifth is refused none
                // has run.
                printCountStatement(g.table, g.field, condition);
                ++statements;
            });
        // Without conditions no transaction is opened. The explicit qint64 matches the type of
        // changed, as both returns of the lambda must deduce the same type.
        if (statements == 0)
            return qint64(0);
        const SqlRunner runner(*m_db);
        // On SQLite, IMMEDIATE takes the write lock at the start, so a busy database fails here
        // and not halfway through the updates. BEGIN stands outside the try because there is
        // nothing to roll back if it fails.
        m_db->exec(m_db->backend() == SqlConnection::Backend::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                                     : QStringLiteral("BEGIN"));
        qint64 changed = 0;
        try {
            for (const PrintCountGroup& g : groups)
                forEachPrintCountCondition(g, [&](const QString& condition) {
                    changed += runner.execute(printCountStatement(g.table, g.field, condition));
                });
            // COMMIT is inside the try, so its failure also leads to the rollback.
            m_db->exec(QStringLiteral("COMMIT"));
        } catch (...) {
            try {
                m_db->exec(QStringLiteral("ROLLBACK"));
            } catch (const DatabaseError&) {
                // A failed COMMIT may have ended the transaction already.
            }
            // Raises the original error again; a failed ROLLBACK has been swallowed above and does
            // not replace it.
            throw;
        }
        return changed;
    });
}

Variant AppServerSession::signOffData(const QString& request) {
    requireConnected("GetTSData");
    return guarded([&] { return signOffAnswer(*m_db, parseSignOffRequest(request)); });
}

Variant AppServerSession::serverFunction(const QString& name, const Variant& params) {
    requireConnected("GetCounter");
    // Condition sets live under the companies the user is in: the session's company.
    const QString function = name.trimmed().toUpper();
    // Position of the company among the parameters, counted from 0: second for GETUSERDEFOPTION,
    // first for the other functions.
    const int companyAt = function == QLatin1String("GETUSERDEFOPTION") ? 1 : 0;
    if (params.isArray() && params.dimensions() == 1 && params.count() > companyAt) {
        // The position is added to the array's low bound, so in an array that starts at 1 the
        // company is at index 1, or at 2 for GETUSERDEFOPTION.
        const QString company = platform::ScalarText(params.at(params.lowBound() + companyAt)).trimmed();
        if (company != m_companyId)
            throw AutomationError(
                QStringLiteral("%1: user \"%2\" is not in company \"%3\"").arg(function, m_userId, company));
    }
    // The store is made for each call with the session's user. It receives the name as the caller
    // wrote it; the upper-case form serves only the check above and its message.
    return guarded([&] { return ConditionSetStore(*m_db, m_userId).call(name, params); });
}

Variant AppServerSession::sysInfo(const QString& company) {
    requireConnected("GetSysInfo");
    // The company is taken from the caller and trimmed, so the null that GetSysInfo accepts
    // arrives here as an empty text.
    return guarded([&] { return systemInformation(*m_db, company.trimmed()); });
}

} // namespace host
