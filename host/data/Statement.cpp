/*
 * Owns one sqlite3_stmt from preparation to finalization and turns SQLite error codes into
 * DatabaseError. Callers bind values, step until the answer is false, read columns between the
 * steps, and reset before they bind again. The first step of a run reports to the Database through
 * startStatement, and m_started keeps the later steps of that run from doing so again. The
 * Database is held by plain pointer and must outlive the statement.
 */
#include "host/data/Statement.h"

#include "host/data/Database.h"

#include <sqlite3.h>

namespace host {

Statement::Statement(Database& db, const QString& sql) : m_db(&db), m_sql(sql) {
    if (!db.handle())
        throw DatabaseError(QStringLiteral("Database is not open"));
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    // The length is in UTF-8 bytes, not characters. tail points into text, so text has to live
    // until the rest is examined.
    const int rc = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, &tail);
    if (rc == SQLITE_OK && tail) {
        const QString rest = QString::fromUtf8(tail).trimmed();
        // "SELECT 1;" leaves nothing and "SELECT 1;;" leaves ";", and neither counts as more.
        // "SELECT 1; SELECT 2" leaves "SELECT 2" and does; so does a trailing comment.
        m_more = !rest.isEmpty() && rest != QLatin1String(";");
    }
    // For an empty text or a mere comment SQLite reports success but gives no statement.
    if (rc == SQLITE_OK && !m_stmt)
        throw DatabaseError(QStringLiteral("The SQL text holds no statement"));
    if (rc != SQLITE_OK) {
        // The message is fetched first, because a later call on the same connection can replace
        // it. The destructor does not run when a constructor throws, so the handle is dealt with
        // here; finalizing null does nothing.
        const QString why = db.lastErrorText();
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DatabaseError(QStringLiteral("SQL error: %1 (in \"%2\")").arg(why, sql.simplified().left(200)));
    }
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(other.m_stmt), m_db(other.m_db), m_sql(std::move(other.m_sql)), m_more(other.m_more),
      m_started(other.m_started) {
    // Leaves the source with nothing to finalize, so the handle is released once.
    other.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        // Releases the statement held so far. SqliteCursor relies on this when it assigns an empty
        // Statement to end its read.
        sqlite3_finalize(m_stmt);
        m_stmt = other.m_stmt;
        m_db = other.m_db;
        m_sql = std::move(other.m_sql);
        m_more = other.m_more;
        m_started = other.m_started;
        other.m_stmt = nullptr;
    }
    return *this;
}

void Statement::check(int rc, const char* what) {
    if (rc != SQLITE_OK)
        throw DatabaseError(
            QStringLiteral("%1 failed: %2 (in \"%3\")")
                .arg(QString::fromLatin1(what), m_db->lastErrorText(), m_sql.simplified().left(200)));
}

Statement& Statement::bind(int index, const QString& value) {
    const QByteArray text = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is gone when this method returns. A
    // null QString is bound as an empty text; only bindNull stores NULL.
    check(sqlite3_bind_text(m_stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT), "bind");
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    check(sqlite3_bind_int64(m_stmt, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(m_stmt, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob) {
    check(sqlite3_bind_blob(m_stmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT), "bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(m_stmt, index), "bind");
    return *this;
}

Statement& Statement::bindValue(int index, const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(index, qint64(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    // Other types go in as their text, for example a QDate as "2024-05-01".
    default:
        return bind(index, value.toString());
    }
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(m_stmt);
}

bool Statement::step() {
    // The timeout covers a whole run, so it must not start again with each row.
    if (!m_started) {
        m_db->startStatement();
        m_started = true;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw DatabaseError(
        QStringLiteral("SQL error: %1 (in \"%2\")").arg(m_db->lastErrorText(), m_sql.simplified().left(200)));
}

void Statement::run() {
    while (step()) {
    }
    // Ends the run and keeps the bindings, so the statement can run again with the same values.
    reset();
}

void Statement::restartTimeout() {
    if (m_db)
        m_db->startStatement();
    // Keeps the next step() from starting the time once more.
    m_started = true;
}

void Statement::reset() {
    // The result is ignored because it only repeats the error of the last step, which step() has
    // already thrown.
    sqlite3_reset(m_stmt);
    m_started = false;
}

bool Statement::isReadOnly() const {
    return sqlite3_stmt_readonly(m_stmt) != 0;
}

QString Statement::declaredType(int index) const {
    // SQLite gives null for an expression such as count(*), which has no declared type.
    const char* decl = sqlite3_column_decltype(m_stmt, index);
    return decl ? QString::fromUtf8(decl) : QString();
}

void Statement::clearBindings() {
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

Statement::ColumnType Statement::columnType(int index) const {
    // Ask for the type before reading the value: SQLite leaves the type undefined once a read has
    // converted the value.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return ColumnType::Integer;
    case SQLITE_FLOAT:
        return ColumnType::Float;
    case SQLITE_TEXT:
        return ColumnType::Text;
    case SQLITE_BLOB:
        return ColumnType::Blob;
    default:
        return ColumnType::Null;
    }
}

QString Statement::text(int index) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
    // The length is asked for after the text, so it is that of the UTF-8 form, and a text with
    // embedded zero characters comes out whole. NULL gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index)) : QString();
}

qint64 Statement::integer(int index) const {
    return sqlite3_column_int64(m_stmt, index);
}

double Statement::real(int index) const {
    return sqlite3_column_double(m_stmt, index);
}

QByteArray Statement::blob(int index) const {
    const void* p = sqlite3_column_blob(m_stmt, index);
    // SQLite returns a null pointer for an empty blob as well as for NULL; isNull tells them
    // apart.
    return p ? QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, index)) : QByteArray();
}

QVariant Statement::value(int index) const {
    switch (columnType(index)) {
    case ColumnType::Integer:
        return QVariant(integer(index));
    case ColumnType::Float:
        return QVariant(real(index));
    case ColumnType::Text:
        return QVariant(text(index));
    case ColumnType::Blob:
        return QVariant(blob(index));
    case ColumnType::Null:
        break;
    }
    // NULL becomes an invalid QVariant, which bindValue turns back into NULL.
    return QVariant();
}

} // namespace host
