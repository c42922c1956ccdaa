#pragma once

#include "host/appserver/SqlSchema.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace host {

// One raise of a print or send counter, as the server accepts it: a counter column the programs
// raise, of rows named by key equalities.
struct PrintCountUpdate {
    QString table;  // as the schema spells it
    QString column; // upper case
    QString where;  // "COL = literal AND ..." rendered from the checked tokens
};

// The counter columns raised when none are configured, as "TABLE.COLUMN".
QStringList defaultPrintCountColumns();

// Checks one request [table, field, condition]: the table (with or without "$$") and the field
// must be one of `counterColumns` ("TABLE.COLUMN", upper case), the condition "column = literal"
// pairs on that table's columns joined by AND. Raises SqlError saying what is refused.
PrintCountUpdate checkPrintCount(const SqlSchema& schema, const QStringList& counterColumns,
                                 const QString& table, const QString& field, const QString& condition);

// The conditions of one table and counter column in an UpdatePrintCounts call: a list of texts,
// or one text where each condition is written as its length in UTF-16 units, ":" and the
// condition ("34:TA001='A1' AND TA002='20040105001'34:TA001=...").
struct PrintCountGroup {
    QString table;
    QString field;
    QStringList conditions;
    QString packed;
};

// Calls `condition` for every condition of `group`, the list first, then the packed ones; raises
// SqlError when the packed text does not have that shape.
void forEachPrintCountCondition(const PrintCountGroup& group,
                                const std::function<void(const QString& condition)>& condition);

// The UPDATE that adds 1 to the counter where the keys match and, when `rowsCondition` is not
// empty, only on rows it lets the user see.
QString printCountSql(const PrintCountUpdate& update, const QString& rowsCondition);

} // namespace host
