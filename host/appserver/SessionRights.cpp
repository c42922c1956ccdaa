#include "host/appserver/SessionRights.h"

#include "host/data/SqlConnection.h"

#include "platform/variant/Variant.h"

namespace host {

QStringList SessionRights::defaultAmountColumns() {
    QStringList columns;
    for (const char* c : {"TA019", "TA015", "TA021", "TA020", "TA031", "TA032", "TA033"})
        columns << QStringLiteral("MTMTA.") + QLatin1String(c);
    for (const char* c : {"TB006", "TB013", "TB014"})
        columns << QStringLiteral("MTMTB.") + QLatin1String(c);
    return columns;
}

SessionRights SessionRights::load(SqlConnection& db, const SqlSchema& schema, const QString& user,
                                  bool amountRight, const QStringList& amountColumns) {
    SessionRights r;
    r.m_schema = &schema;
    db.query(QStringLiteral("SELECT MD002, MD003 FROM ADMMD WHERE MD001 = ?1"), {user},
             [&](const QList<platform::Variant>& cells) {
                 const QString table = platform::ScalarText(cells[0]).trimmed().toUpper();
                 const QString condition = platform::ScalarText(cells[1]).trimmed();
                 if (!condition.isEmpty() && schema.hasTable(table))
                     r.m_conditions.insert(table, condition);
             });
    if (!amountRight)
        for (const QString& c : amountColumns) {
            const QString table = c.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
            const QString column = c.section(QLatin1Char('.'), 1).trimmed().toUpper();
            if (schema.hasColumn(table, column))
                r.m_cleared[table].insert(column);
        }
    return r;
}

bool SessionRights::limits(const QString& table) const {
    const QString t = table.toUpper();
    return m_conditions.contains(t) || m_cleared.contains(t);
}

QString SessionRights::view(const QString& table, const QString& qualifiedName) const {
    const QString t = table.toUpper();
    if (!limits(t))
        return QString();
    QString columns = QStringLiteral("*");
    QString empty;
    if (m_cleared.contains(t) && m_schema) {
        // A cleared column reads from a row that never matches, so it keeps its declared type.
        const QSet<QString>& cleared = m_cleared[t];
        QStringList list, none;
        for (const QString& c : m_schema->columns(t)) {
            if (cleared.contains(c)) {
                list << QStringLiteral("CLEARED_.CLEARED_%1 AS %1").arg(c);
                none << QStringLiteral("%1 AS CLEARED_%1").arg(c);
            } else {
                list << table + QLatin1Char('.') + c;
            }
        }
        columns = list.join(QStringLiteral(", "));
        empty = QStringLiteral(" LEFT JOIN (SELECT %1 FROM %2 WHERE 1=0) CLEARED_ ON 1=0")
                    .arg(none.join(QStringLiteral(", ")), qualifiedName);
    }
    QString sql = QStringLiteral("(SELECT %1 FROM %2 %3%4").arg(columns, qualifiedName, table, empty);
    if (m_conditions.contains(t))
        sql += QStringLiteral(" WHERE (%1)").arg(m_conditions[t]);
    return sql + QLatin1Char(')');
}

} // namespace host
