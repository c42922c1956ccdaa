#pragma once

#include "host/data/DatabaseError.h"

#include "platform/variant/Variant.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace host {

// The kind of values a result column holds, as the data packet names them.
enum class SqlFieldType { Unknown, Integer, Float, Text, Blob };

struct SqlColumn {
    QString name;
    SqlFieldType type = SqlFieldType::Unknown; // Unknown: no declared type, the values decide
    QString declared;                          // the declared type, as the database writes it
};

struct SqlTableInfo {
    QString name;
    QList<SqlColumn> columns;
};

// The rows of one query, read one at a time while the caller wants them: an answer sent in
// packets reads a packet's rows and leaves the rest in the database. Columns are known before
// the first row. The statement stays open on its connection until the end or the cursor goes.
class SqlCursor {
public:
    virtual ~SqlCursor() = default;
    virtual const QList<SqlColumn>& columns() const = 0;
    // The next row into `cells` (resized to the columns); false at the end.
    virtual bool next(QList<platform::Variant>& cells) = 0;
    // A new packet starts: the statement timeout counts from here, not from the first row.
    virtual void resume() {}
};

using SqlCursorPtr = std::unique_ptr<SqlCursor>;

// One connection to the ERP database, SQLite or PostgreSQL. Statements are single statements;
// parameters are written ?1, ?2 ... and bound by position. Every failure raises DatabaseError with
// the database's own message.
class SqlConnection {
public:
    enum class Backend { Sqlite, Postgres };
    using Row = std::function<void(const QList<platform::Variant>& cells)>;

    virtual ~SqlConnection() = default;
    virtual Backend backend() const = 0;
    // What the connection is to, fit for a log line (no password).
    virtual QString description() const = 0;

    // Runs one statement that only reads, calling `row` for each row as it arrives; an exception
    // from `row` stops the query. Refuses a statement that could change data.
    virtual QList<SqlColumn> query(const QString& sql, const QList<QVariant>& params, const Row& row) = 0;
    // Opens a cursor on one statement that only reads; refused as query() refuses.
    virtual SqlCursorPtr openCursor(const QString& sql, const QList<QVariant>& params) = 0;
    // Runs one INSERT, UPDATE or DELETE; answers the rows it changed.
    virtual qint64 execute(const QString& sql, const QList<QVariant>& params = {}) = 0;
    // Runs a script of statements without parameters (schema, transactions).
    virtual void exec(const QString& script) = 0;
    virtual QList<SqlTableInfo> tables() = 0;
    // Every later statement that runs longer is stopped with an error; 0 for no limit.
    virtual void setStatementTimeout(int milliseconds) = 0;
    // Bounds the size of any single text or byte value a statement may build; 0 for the default.
    virtual void setValueLimit(qint64 bytes) = 0;
};

using SqlConnectionPtr = std::unique_ptr<SqlConnection>;

// SQLite's affinity rules, in its order: INT integer; CHAR, CLOB, TEXT text; BLOB binary; any other
// declaration a number with a fraction; none at all unknown.
SqlFieldType fieldTypeOfDeclaration(const QString& declared);

// True for "postgresql://..." and "postgres://..." connection URLs.
bool isPostgresUrl(const QString& target);

// A PostgreSQL URL or the path of an existing SQLite database file.
SqlConnectionPtr openSqlConnection(const QString& target);

// The first column of the first row as an integer (0 when there is no row).
qint64 queryScalar(SqlConnection& db, const QString& sql, const QList<QVariant>& params = {});
// The first column of the first row as text (empty when there is no row or it is null).
QString queryText(SqlConnection& db, const QString& sql, const QList<QVariant>& params = {});

} // namespace host
