/*
 * Runs SQL against one SQLite database and hands the results on as Variants. query, openCursor and
 * execute pass their text through prepareSingle, which admits one statement and binds its
 * parameters, and then test whether SQLite regards it as read-only before stepping it. query
 * pushes rows to a callback, while openCursor returns an object that owns the statement and steps
 * it on demand. exec and tables go straight to the database without these tests.
 */
#include "host/data/SqliteConnection.h"

#include <sqlite3.h>

namespace host {

using platform::Variant;

SqliteConnection::SqliteConnection(const QString& path) : m_db(path, Database::Mode::ReadWrite) {
    // Many sessions write at once: with a write-ahead log readers never block the one writer, and
    // writers queue behind each other instead of failing with "database is locked".
    m_db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
}

// Takes over the given database as it is; the journal mode is not touched here.
SqliteConnection::SqliteConnection(Database db) : m_db(std::move(db)) {}

QString SqliteConnection::description() const {
    return QStringLiteral("SQLite %1").arg(m_db.path());
}

Statement SqliteConnection::prepareSingle(const QString& sql, const QList<QVariant>& params) {
    Statement st = m_db.prepare(sql);
    // SQLite prepares only the first statement of a text, so the rest would be dropped without a
    // word.
    if (st.hasMoreStatements())
        throw DatabaseError(
            QStringLiteral("One statement per call: the text goes on after the first statement"));
    // The list counts from 0 and SQLite from 1: params[0] goes to ?1. One value too many makes the
    // bind fail with DatabaseError; a parameter left without a value stays NULL.
    for (int i = 0; i < params.size(); ++i)
        st.bindValue(i + 1, params[i]);
    return st;
}

// Goes by the type stored in this row, not by the declared one, because an SQLite column may hold
// an integer in one row and a text in the next.
Variant SqliteConnection::cell(const Statement& st, int column) {
    switch (st.columnType(column)) {
    case Statement::ColumnType::Integer:
        return Variant(st.integer(column));
    case Statement::ColumnType::Float:
        return Variant(st.real(column));
    case Statement::ColumnType::Text:
        return Variant(st.text(column));
    case Statement::ColumnType::Blob:
        return Variant(st.blob(column));
    case Statement::ColumnType::Null:
        break;
    }
    return Variant::null();
}

QList<SqlColumn> SqliteConnection::query(const QString& sql, const QList<QVariant>& params, const Row& row) {
    Statement st = prepareSingle(sql, params);
    // Both tests are needed: INSERT ... RETURNING has columns but writes, and a plain BEGIN is
    // read-only but has no columns.
    if (!st.isReadOnly() || st.columnCount() == 0)
        throw DatabaseError(QStringLiteral("Only a query is accepted here"));
    QList<SqlColumn> columns;
    const int n = st.columnCount();
    for (int c = 0; c < n; ++c) {
        const QString declared = st.declaredType(c);
        columns.append({st.columnName(c), fieldTypeOfDeclaration(declared), declared});
    }
    QList<Variant> cells(n);
    while (st.step()) {
        for (int c = 0; c < n; ++c)
            cells[c] = cell(st, c);
        // Without a callback the query still runs to its end and only the column list is of use.
        if (row)
            row(cells);
    }
    return columns;
}

namespace {

class SqliteCursor : public SqlCursor {
public:
    SqliteCursor(Statement st, QList<SqlColumn> columns)
        : m_st(std::move(st)), m_columns(std::move(columns)) {}
    const QList<SqlColumn>& columns() const override { return m_columns; }
    bool next(QList<Variant>& cells) override {
        // After the end m_st has no database, and step() would go through that null pointer.
        if (m_done)
            return false;
        if (!m_st.step()) {
            // Finished: the read transaction ends now, not when the cursor goes.
            m_st = Statement();
            m_done = true;
            return false;
        }
        const int n = int(m_columns.size());
        cells.resize(n);
        for (int c = 0; c < n; ++c)
            cells[c] = SqliteConnection::cell(m_st, c);
        return true;
    }
    // Time the caller spent between two fetches then no longer counts against the statement
    // timeout.
    void resume() override {
        if (!m_done)
            m_st.restartTimeout();
    }

private:
    Statement m_st;
    QList<SqlColumn> m_columns;
    bool m_done = false;
};

} // namespace

SqlCursorPtr SqliteConnection::openCursor(const QString& sql, const QList<QVariant>& params) {
    Statement st = prepareSingle(sql, params);
    if (!st.isReadOnly() || st.columnCount() == 0)
        throw DatabaseError(QStringLiteral("Only a query is accepted here"));
    QList<SqlColumn> columns;
    for (int c = 0; c < st.columnCount(); ++c) {
        const QString declared = st.declaredType(c);
        columns.append({st.columnName(c), fieldTypeOfDeclaration(declared), declared});
    }
    // The cursor now owns the statement, which still belongs to this connection's database, so it
    // must not be stepped once the connection is gone.
    return std::make_unique<SqliteCursor>(std::move(st), std::move(columns));
}

qint64 SqliteConnection::execute(const QString& sql, const QList<QVariant>& params) {
    Statement st = prepareSingle(sql, params);
    // BEGIN and COMMIT count as read-only in SQLite and are refused here too; exec takes them.
    if (st.isReadOnly())
        throw DatabaseError(QStringLiteral("Not a statement that changes data"));
    st.run();
    return m_db.changes();
}

void SqliteConnection::exec(const QString& script) {
    m_db.exec(script);
}

QList<SqlTableInfo> SqliteConnection::tables() {
    QList<SqlTableInfo> out;
    Statement names =
        m_db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name "
                                    "NOT LIKE 'sqlite_%' ORDER BY rowid"));
    while (names.step())
        out.append({names.text(0), {}});
    Statement info =
        m_db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    for (SqlTableInfo& t : out) {
        // SQLite refuses to bind to a statement that was stepped and not reset.
        info.reset();
        info.bind(1, t.name);
        while (info.step())
            t.columns.append({info.text(0), fieldTypeOfDeclaration(info.text(1)), info.text(1)});
    }
    return out;
}

void SqliteConnection::setStatementTimeout(int milliseconds) {
    // With 2000 both limits are 2000 ms; with 0 the wait for a lock is still 5000 ms.
    m_db.setStatementTimeout(milliseconds);
    // Waiting for another session's write counts against the same time.
    m_db.setBusyTimeout(milliseconds > 0 ? milliseconds : 5000);
}

void SqliteConnection::setValueLimit(qint64 bytes) {
    m_db.setValueLimit(bytes);
}

} // namespace host
