/*
 * Chooses the database behind a connection string and offers helpers that work on either backend
 * through the common interface. The scalar helpers share one routine that keeps the first cell of
 * a query.
 */
#include "host/data/SqlConnection.h"

#include "host/data/PostgresConnection.h"
#include "host/data/SqliteConnection.h"

namespace host {

SqlFieldType fieldTypeOfDeclaration(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.isEmpty())
        return SqlFieldType::Unknown;
    // The order of the tests decides: a name holding both INT and CHAR is an integer.
    // NUMERIC(10,2) matches none and ends as Float.
    if (t.contains(QLatin1String("INT")))
        return SqlFieldType::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return SqlFieldType::Text;
    if (t.contains(QLatin1String("BLOB")))
        return SqlFieldType::Blob;
    return SqlFieldType::Float;
}

bool isPostgresUrl(const QString& target) {
    return target.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// Whatever lacks a PostgreSQL prefix is taken as a file path.
SqlConnectionPtr openSqlConnection(const QString& target) {
    if (isPostgresUrl(target))
        return std::make_unique<PostgresConnection>(target);
    return std::make_unique<SqliteConnection>(target);
}

namespace {
// The first column of the first row; empty when there is no row.
platform::Variant firstCell(SqlConnection& db, const QString& sql, const QList<QVariant>& params) {
    platform::Variant value;
    bool first = true;
    // Later rows are still read and ignored, so the SQL should return few. The flag keeps them
    // from replacing the first value.
    db.query(sql, params, [&](const QList<platform::Variant>& cells) {
        if (first && !cells.isEmpty())
            value = cells[0];
        first = false;
    });
    return value;
}
} // namespace

qint64 queryScalar(SqlConnection& db, const QString& sql, const QList<QVariant>& params) {
    const platform::Variant v = firstCell(db, sql, params);
    return platform::IsNullValue(v) ? 0 : v.toInteger();
}

QString queryText(SqlConnection& db, const QString& sql, const QList<QVariant>& params) {
    return platform::ScalarText(firstCell(db, sql, params));
}

} // namespace host
