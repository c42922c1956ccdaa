#pragma once

#include "host/appserver/SqlSchema.h"
#include "host/appserver/SqlToken.h"

namespace host {

// One table of a FROM clause as written: `begin`..`end` is its token range in the compact list
// (name and alias, or a parenthesised sub-query and alias).
struct SqlTableRef {
    QString table; // as the schema spells it; empty for a sub-query or an unknown table
    QString alias; // the alias, or the written name when there is none
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype onBegin = -1; // the ON condition that joins this table, when there is one
    qsizetype onEnd = -1;
};

// Where the column names of a statement come from: every table named in any FROM clause.
class SqlScope {
public:
    SqlScope(const SqlSchema& schema, const SqlTokens& compact);

    struct Column {
        int ref = -1; // index into refs(), -1 when the name is no column of a table in scope
        SqlSchema::ColumnType type = SqlSchema::ColumnType::Unknown;
    };
    // Looks a column up by qualifier (alias or table, may be empty) and name. A bare name found in
    // several tables has ref -1 and keeps a type only when all of them agree.
    Column resolve(const QString& qualifier, const QString& column) const;

    const QList<SqlTableRef>& refs() const { return m_refs; }
    const SqlSchema& schema() const { return m_schema; }

    // Reads the comma- or JOIN-separated table list starting at `i` (just after FROM); answers the
    // index of the first token after the list.
    static qsizetype readFromList(const SqlSchema& schema, const SqlTokens& t, qsizetype i,
                                  QList<SqlTableRef>& out, bool* usesJoinSyntax = nullptr);

private:
    const SqlSchema& m_schema;
    QList<SqlTableRef> m_refs;
};

// Words that are never a column, table or alias name.
bool isReservedWord(const SqlToken& token);
// Keywords that end a FROM or WHERE clause at its own nesting level.
bool isClauseKeyword(const SqlToken& token);

} // namespace host
