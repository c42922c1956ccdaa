#pragma once

#include "host/appserver/SqlSchema.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace host {

class SqlConnection;

// What the statements of one signed-in user may see, decided by the server: the rows of a table
// limited to the user's data-rights condition (the ADMMD row of that table), and, without the
// amount right, the amount columns of a table reading empty. A table the user is limited on is
// read through a sub-query wherever a statement names it.
class SessionRights {
public:
    // The amount columns cleared when none are configured, as "TABLE.COLUMN".
    static QStringList defaultAmountColumns();

    SessionRights() = default;
    // The rights of `user` on the tables of `schema`; `amountColumns` are "TABLE.COLUMN", upper case.
    static SessionRights load(SqlConnection& db, const SqlSchema& schema, const QString& user,
                              bool amountRight, const QStringList& amountColumns);

    bool limits(const QString& table) const;
    // The user's condition on the rows of `table`; empty when they see every row.
    QString rowCondition(const QString& table) const { return m_conditions.value(table.toUpper()); }
    // The table as the user sees it, a parenthesised sub-query on `qualifiedName`; empty when the
    // user is not limited on it.
    QString view(const QString& table, const QString& qualifiedName) const;

private:
    const SqlSchema* m_schema = nullptr;
    QHash<QString, QString> m_conditions;    // upper-case table -> condition
    QHash<QString, QSet<QString>> m_cleared; // upper-case table -> upper-case columns
};

} // namespace host
