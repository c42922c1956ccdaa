/*
 * Reads a whole SQLite table or view into memory and moves a current record through the copy.
 * Opening looks the table up, compiles the filter against its fields, fetches the rows and lets go
 * of the database; moving and reading values then work on memory alone. Results are gathered in
 * locals and stored at the end, so an open that raises leaves the table closed. Listeners hear of
 * opening, closing and moves to another record through signals.
 */
#include "platform/localdb/LocalTable.h"

#include "platform/localdb/TableError.h"
#include "platform/localdb/TableFilter.h"
#include "platform/system/NativePath.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace platform {

namespace {

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

QString errorOf(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// The error text is taken at once, as a later call on the same connection would replace it. On
// failure SQLite leaves the statement null, so there is nothing to finalize.
StatementHandle prepare(sqlite3* db, const QString& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK)
        throw TableError(QStringLiteral("The table cannot be read: %1").arg(errorOf(db)));
    return StatementHandle(s);
}

// Positions count from 1. Integers and doubles keep their type so that SQLite compares them as
// numbers; the rest goes as text, which SQLite is told to copy because the UTF-8 buffer ends with
// the call.
void bind(sqlite3_stmt* s, int index, const QVariant& v) {
    if (v.metaType().id() == QMetaType::LongLong)
        sqlite3_bind_int64(s, index, v.toLongLong());
    else if (v.metaType().id() == QMetaType::Double)
        sqlite3_bind_double(s, index, v.toDouble());
    else
        sqlite3_bind_text(s, index, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

// The type is asked per value, since one SQLite column can hold different types from row to row.
// NULL gives an invalid QVariant, which fieldText shows as empty.
QVariant columnValue(sqlite3_stmt* s, int i) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                 sqlite3_column_bytes(s, i));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), sqlite3_column_bytes(s, i));
    default:
        return QVariant();
    }
}

// Customers.DB and customers.db both lose their ending. A name of nothing but the ending becomes
// empty, which open refuses.
QString bareTableName(const QString& name) {
    QString t = name.trimmed();
    if (t.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        t.chop(3);
    return t;
}

} // namespace

LocalTable::LocalTable(Component* owner) : Component(owner) {}

void LocalTable::setDatabaseName(const QString& name) {
    // A new database or table name closes the table and leaves it closed, unlike a filter change,
    // which opens it again.
    if (m_active)
        close();
    m_databaseName = name;
}

void LocalTable::setTableName(const QString& name) {
    if (m_active)
        close();
    m_tableName = name;
}

void LocalTable::setFilter(const QString& filter) {
    if (filter == m_filter)
        return;
    m_filter = filter;
    // A filter that is not in effect is just stored. Otherwise the rows are read anew, listeners
    // hear a close and an open, and the position returns to the first record. If the new filter
    // makes open raise, the table stays closed with that filter kept.
    if (m_active && m_filtered) {
        close();
        open();
    }
}

void LocalTable::setFiltered(bool on) {
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (m_active) {
        close();
        open();
    }
}

void LocalTable::open() {
    if (m_active)
        return;
    const QString path = nativePath(m_databaseName);
    const QString table = bareTableName(m_tableName);
    if (table.isEmpty())
        throw TableError(QStringLiteral("No table name is set"));
    if (!QFileInfo(path).isFile())
        throw TableError(QStringLiteral("The database %1 does not exist").arg(m_databaseName));

    // SQLite can hand back a connection even when opening fails. It is owned before the result is
    // checked, so it gets closed, yet still supplies the error text. Statements declared later are
    // finalized before it.
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    DatabaseHandle db(raw);
    if (rc != SQLITE_OK)
        throw TableError(
            QStringLiteral("The database %1 cannot be opened: %2").arg(m_databaseName, errorOf(raw)));

    // The name is looked up, never pasted: only a table that exists is read.
    QString realName;
    {
        // The comparison ignores ASCII case, and the spelling stored in the database is what later
        // statements quote: customers finds Customers.
        StatementHandle s =
            prepare(db.get(), QStringLiteral("SELECT name FROM sqlite_master WHERE type IN "
                                             "('table', 'view') AND name = ? COLLATE NOCASE"));
        sqlite3_bind_text(s.get(), 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        const int step = sqlite3_step(s.get());
        if (step == SQLITE_ROW)
            realName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
        else if (step != SQLITE_DONE)
            throw TableError(
                QStringLiteral("The database %1 cannot be read: %2").arg(m_databaseName, errorOf(raw)));
    }
    if (realName.isEmpty())
        throw TableError(QStringLiteral("The database %1 has no table %2").arg(m_databaseName, table));

    QStringList fields;
    {
        // Asks for no rows: the column names are known once the statement is prepared, and the
        // filter needs them before the real query can be built.
        StatementHandle s =
            prepare(db.get(), QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quotedIdentifier(realName)));
        for (int i = 0; i < sqlite3_column_count(s.get()); ++i)
            fields.append(QString::fromUtf8(sqlite3_column_name(s.get(), i)));
    }

    // Unless filtering is on this stays empty, and the query then gets no WHERE clause. The
    // filter's values travel as parameters, bound in list order from position 1.
    const CompiledFilter where = m_filtered ? compileTableFilter(m_filter, fields) : CompiledFilter{};
    QString sql = QStringLiteral("SELECT * FROM %1").arg(quotedIdentifier(realName));
    if (!where.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    StatementHandle s = prepare(db.get(), sql);
    for (int i = 0; i < where.parameters.size(); ++i)
        bind(s.get(), i + 1, where.parameters[i]);

    QList<QVariantList> rows;
    for (;;) {
        const int step = sqlite3_step(s.get());
        if (step == SQLITE_DONE)
            break;
        if (step != SQLITE_ROW)
            throw TableError(QStringLiteral("The table %1 cannot be read: %2").arg(table, errorOf(raw)));
        // Checked before the row is added, so a table of exactly the limit is accepted: with a
        // limit of 3, the fourth row raises.
        if (rows.size() >= m_maxRecords)
            throw TableError(
                QStringLiteral("The table %1 has more than %2 records").arg(table).arg(m_maxRecords));
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row.append(columnValue(s.get(), i));
        rows.append(row);
    }

    // Nothing below reads the database, so the members change together. They are complete before
    // the first signal, as listeners may read values at once.
    m_fields = fields;
    m_rows = rows;
    m_active = true;
    // Makes the move to record 0 count as a change, so recordChanged comes before activeChanged.
    // An empty table stays at -1 and sends activeChanged alone.
    m_row = -1;
    moveTo(0);
    emit activeChanged();
}

void LocalTable::close() {
    if (!m_active)
        return;
    // The state is cleared before the signal, so listeners already find the table closed.
    m_active = false;
    m_fields.clear();
    m_rows.clear();
    m_row = -1;
    m_eof = m_bof = true;
    emit activeChanged();
}

void LocalTable::moveTo(int row) {
    if (m_rows.isEmpty()) {
        m_row = -1;
        m_eof = m_bof = true;
        return;
    }
    // The flags record an attempt to pass an end, while the position is held inside the rows. With
    // three rows and the current one at 2, next asks for 3: the end flag is set, the target stays
    // 2 and no signal is sent.
    m_bof = row < 0;
    m_eof = row >= m_rows.size();
    const int target = qBound(0, row, int(m_rows.size()) - 1);
    if (target == m_row)
        return;
    m_row = target;
    emit recordChanged();
}

void LocalTable::first() {
    moveTo(0);
    // Set after the move, which clears the flag for row 0; last does the same with the end flag.
    m_bof = true;
}

void LocalTable::next() {
    moveTo(m_row + 1);
}

void LocalTable::prior() {
    moveTo(m_row - 1);
}

void LocalTable::last() {
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
}

// Ignores case and gives the first match if two columns share a name.
int LocalTable::fieldIndex(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant LocalTable::fieldValue(const QString& field) const {
    // Tested first because a closed table has no fields, and the lookup would blame the field
    // name. An open table without rows gets as far as the record check.
    if (!m_active)
        throw TableError(QStringLiteral("The table %1 is not open").arg(m_tableName));
    const int i = fieldIndex(field);
    if (i < 0)
        throw TableError(QStringLiteral("The table %1 has no field %2").arg(m_tableName, field));
    if (m_row < 0)
        throw TableError(QStringLiteral("The table %1 has no current record").arg(m_tableName));
    return m_rows[m_row][i];
}

QString LocalTable::fieldText(const QString& field) const {
    const QVariant v = fieldValue(field);
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::QByteArray:
        throw TableError(QStringLiteral("Field %1 holds binary data").arg(field));
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding: 0.30000000000000004 is shown as 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

const PropertyTable& LocalTable::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TTable"), &Component::staticProperties());
        t.add(QStringLiteral("DatabaseName"), QStringLiteral("string"), &LocalTable::databaseName,
              &LocalTable::setDatabaseName);
        t.add(QStringLiteral("TableName"), QStringLiteral("string"), &LocalTable::tableName,
              &LocalTable::setTableName);
        t.add(QStringLiteral("Filter"), QStringLiteral("string"), &LocalTable::filter,
              &LocalTable::setFilter);
        t.add(QStringLiteral("Filtered"), QStringLiteral("Boolean"), &LocalTable::filtered,
              &LocalTable::setFiltered);
        // The setters of the database and table names close an open table, so those names have to
        // be set before it is opened.
        t.add(QStringLiteral("Active"), QStringLiteral("Boolean"), &LocalTable::active,
              &LocalTable::setActive);
        return t;
    }();
    return table;
}

} // namespace platform
