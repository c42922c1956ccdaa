#include "host/data/SqlConnection.h"

#include "host/data/PostgresConnection.h"
#include "host/data/SqliteConnection.h"

namespace host {

bool isPostgresUrl(const QString& target) {
    return target.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

SqlConnectionPtr openSqlConnection(const QString& target) {
    if (isPostgresUrl(target))
        return std::make_unique<PostgresConnection>(target);
    return std::make_unique<SqliteConnection>(target);
}

qint64 queryScalar(SqlConnection& db, const QString& sql, const QList<QVariant>& params) {
    qint64 value = 0;
    bool first = true;
    db.query(sql, params, [&](const QList<platform::Variant>& cells) {
        if (first && !cells.isEmpty() && !platform::IsNullValue(cells[0]))
            value = cells[0].toInteger();
        first = false;
    });
    return value;
}

QString queryText(SqlConnection& db, const QString& sql, const QList<QVariant>& params) {
    QString value;
    bool first = true;
    db.query(sql, params, [&](const QList<platform::Variant>& cells) {
        if (first && !cells.isEmpty() && !platform::IsNullValue(cells[0]))
            value = cells[0].toText();
        first = false;
    });
    return value;
}

} // namespace host
