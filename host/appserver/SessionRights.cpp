/*
 * Works out what one user may see and renders it as a sub-query that stands in for the table.
 * load() fills two maps keyed by upper-case table name, and view() combines them into one SELECT.
 * The object keeps a pointer to the schema given to load(), so that schema must outlive it.
 */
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
    // Blank conditions and tables the schema lacks are skipped. If a table has several rows, the
    // last one delivered replaces the others.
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
            // Only existing columns are entered, so a table gets an entry, and limits() turns
            // true, only when there is something to clear.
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
    // A row condition alone can keep "*"; clearing needs every column listed, so that some can be
    // replaced.
    if (m_cleared.contains(t) && m_schema) {
        // An expression that is always empty but keeps the column's type where the database
        // derives types from expressions; a plain sub-query stays one the planner can merge.
        const QSet<QString>& cleared = m_cleared[t];
        QStringList list;
        // Without an ELSE the CASE gives NULL, and AS keeps the name the outer statement uses. The
        // cleared set is upper case and matched exactly, so the schema's column names must be
        // upper case too.
        for (const QString& c : m_schema->columns(t))
            list << (cleared.contains(c) ? QStringLiteral("CASE WHEN 1=0 THEN %1.%2 END AS %2").arg(table, c)
                                         : table + QLatin1Char('.') + c);
        columns = list.join(QStringLiteral(", "));
    }
    // The plain name follows as an alias, so "MTMTA.TA019" still resolves inside. For table MTMTA,
    // qualified name X.MTMTA and condition TA001='A1', the result is (SELECT * FROM X.MTMTA MTMTA
    // WHERE (TA001='A1')).
    QString sql = QStringLiteral("(SELECT %1 FROM %2 %3").arg(columns, qualifiedName, table);
    if (m_conditions.contains(t))
        sql += QStringLiteral(" WHERE (%1)").arg(m_conditions[t]);
    return sql + QLatin1Char(')');
}

} // namespace host
