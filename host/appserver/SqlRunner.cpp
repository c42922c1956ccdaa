#include "host/appserver/SqlRunner.h"

#include "host/appserver/SqlToken.h"

#include <QList>

#include <limits>

#include <sqlite3.h>

namespace host {

namespace {

enum class Field { Unknown, String, Integer, Float, Blob };

Field fieldOfDeclaration(const char* decl) {
    if (!decl || !*decl)
        return Field::Unknown;
    const QString t = QString::fromUtf8(decl).toUpper();
    if (t.contains(QLatin1String("INT")))
        return Field::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return Field::String;
    if (t.contains(QLatin1String("BLOB")))
        return Field::Blob;
    return Field::Float;
}

// A computed column has no declared type: the stored values decide.
Field widen(Field f, int storage) {
    switch (storage) {
    case SQLITE_NULL:
        return f;
    case SQLITE_TEXT:
        return Field::String;
    case SQLITE_BLOB:
        return f == Field::String ? f : Field::Blob;
    case SQLITE_FLOAT:
        return (f == Field::Unknown || f == Field::Integer) ? Field::Float : f;
    default:
        return f == Field::Unknown ? Field::Integer : f;
    }
}

QString typeName(Field f) {
    switch (f) {
    case Field::Integer:
        return QStringLiteral("Integer");
    case Field::Float:
        return QStringLiteral("Float");
    case Field::Blob:
        return QStringLiteral("Blob");
    default:
        return QStringLiteral("String");
    }
}

bool onlySpaceOrSemicolon(const char* tail) {
    const QString rest = QString::fromUtf8(tail).trimmed();
    if (rest.isEmpty() || rest == QLatin1String(";"))
        return true;
    return false;
}

} // namespace

void SqlRunner::Finalize::operator()(sqlite3_stmt* s) const {
    sqlite3_finalize(s);
}

void SqlRunner::fail(const QString& what) const {
    throw SqlError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(m_db))));
}

SqlRunner::StatementPtr SqlRunner::prepareOne(const QString& sql) const {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK)
        fail(QStringLiteral("The database refused the statement"));
    StatementPtr st(raw);
    if (!st)
        throw SqlError(QStringLiteral("The SQL text holds no statement"));
    if (tail && !onlySpaceOrSemicolon(tail))
        throw SqlError(QStringLiteral("One statement per call: the text goes on after the first statement"));
    return st;
}

SqlRunner::StatementPtr SqlRunner::prepareQuery(const QString& sql) const {
    StatementPtr st = prepareOne(sql);
    if (!sqlite3_stmt_readonly(st.get()) || sqlite3_column_count(st.get()) == 0)
        throw SqlError(QStringLiteral("Only a query is accepted here"));
    return st;
}

qint64 SqlRunner::stepRows(sqlite3_stmt* st, const std::function<void(sqlite3_stmt*)>& row) const {
    qint64 n = 0;
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(QStringLiteral("The query failed"));
        if (row)
            row(st);
        ++n;
    }
    return n;
}

qint64 SqlRunner::forEachRow(const QString& sql, const std::function<void(sqlite3_stmt*)>& row) const {
    StatementPtr st = prepareQuery(sql);
    return stepRows(st.get(), row);
}

platform::Variant SqlRunner::columnValue(sqlite3_stmt* st, int c) {
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return platform::Variant(qint64(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return platform::Variant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return platform::Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                   sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
        return platform::Variant(QByteArray(bytes, sqlite3_column_bytes(st, c)));
    }
    default:
        return platform::Variant::null();
    }
}

platform::Variant SqlRunner::query(const QString& sql) const {
    StatementPtr st = prepareQuery(sql);
    const int columns = sqlite3_column_count(st.get());
    QList<Field> fields;
    QList<platform::Variant> names;
    for (int c = 0; c < columns; ++c) {
        names.append(QString::fromUtf8(sqlite3_column_name(st.get(), c)));
        fields.append(fieldOfDeclaration(sqlite3_column_decltype(st.get(), c)));
    }
    const QList<Field> declared = fields;
    QList<platform::Variant> cells;
    const qint64 rows = stepRows(st.get(), [&](sqlite3_stmt* row) {
        for (int c = 0; c < columns; ++c) {
            if (declared[c] == Field::Unknown)
                fields[c] = widen(fields[c], sqlite3_column_type(row, c));
            cells.append(columnValue(row, c));
        }
    });
    if (rows > std::numeric_limits<int>::max() / std::max(1, columns))
        throw SqlError(QStringLiteral("The query answers too many rows"));

    platform::Variant data = platform::Variant::array2D({0, int(rows) - 1}, {0, columns - 1});
    QList<platform::Variant> types;
    for (int c = 0; c < columns; ++c)
        types.append(typeName(fields[c]));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            platform::Variant& cell = cells[qsizetype(r) * columns + c];
            // A number in a float column travels as a float, as the field type says.
            if (fields[c] == Field::Float && cell.type() == platform::Variant::Type::Integer)
                cell = platform::Variant(double(cell.toInteger()));
            data.element(r, c) = std::move(cell);
        }
    }
    return platform::Variant(
        QList<platform::Variant>{platform::Variant(names), platform::Variant(types), data});
}

qint64 SqlRunner::execute(const QString& sql) const {
    StatementPtr st = prepareOne(sql);
    if (sqlite3_stmt_readonly(st.get()))
        throw SqlError(QStringLiteral("Not a statement that changes data"));
    const int rc = sqlite3_step(st.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(QStringLiteral("The statement failed"));
    return sqlite3_changes(m_db);
}

} // namespace host
