/*
 * Collects the tables a statement names after FROM, UPDATE or INTO, and resolves column names
 * against them. The constructor hands each list to readFromList, which appends to m_refs; resolve
 * then searches those refs in order and asks the schema about the column. A sub-query standing in
 * a list is stepped over as one entry, while one in WHERE adds its tables to the same flat list.
 * The schema is held by reference and must outlive the scope.
 */
#include "host/appserver/SqlScope.h"

#include "host/appserver/SqlTokenizer.h"

#include <QSet>

namespace host {

namespace {

bool isJoinWord(const SqlToken& t) {
    for (auto w : {u"LEFT", u"RIGHT", u"INNER", u"OUTER", u"CROSS", u"FULL", u"NATURAL", u"JOIN"})
        if (t.isKeyword(w))
            return true;
    return false;
}

} // namespace

// Keeps the word after a table from being read as its alias: in "FROM T WHERE", WHERE must end the
// entry. Quoted identifiers and "$$" words do not count, so they can still be names.
bool isReservedWord(const SqlToken& token) {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"),    QStringLiteral("FROM"),     QStringLiteral("WHERE"),
        QStringLiteral("AND"),       QStringLiteral("OR"),       QStringLiteral("NOT"),
        QStringLiteral("AS"),        QStringLiteral("ON"),       QStringLiteral("JOIN"),
        QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),    QStringLiteral("INNER"),
        QStringLiteral("OUTER"),     QStringLiteral("CROSS"),    QStringLiteral("FULL"),
        QStringLiteral("NATURAL"),   QStringLiteral("USING"),    QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),     QStringLiteral("BY"),       QStringLiteral("HAVING"),
        QStringLiteral("UNION"),     QStringLiteral("ALL"),      QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("DISTINCT"), QStringLiteral("BETWEEN"),
        QStringLiteral("IN"),        QStringLiteral("LIKE"),     QStringLiteral("GLOB"),
        QStringLiteral("IS"),        QStringLiteral("NULL"),     QStringLiteral("CASE"),
        QStringLiteral("WHEN"),      QStringLiteral("THEN"),     QStringLiteral("ELSE"),
        QStringLiteral("END"),       QStringLiteral("EXISTS"),   QStringLiteral("ASC"),
        QStringLiteral("DESC"),      QStringLiteral("LIMIT"),    QStringLiteral("OFFSET"),
        QStringLiteral("INSERT"),    QStringLiteral("INTO"),     QStringLiteral("VALUES"),
        QStringLiteral("UPDATE"),    QStringLiteral("SET"),      QStringLiteral("DELETE"),
        QStringLiteral("ESCAPE"),    QStringLiteral("COLLATE"),  QStringLiteral("WITH"),
        QStringLiteral("WINDOW"),    QStringLiteral("CAST"),     QStringLiteral("TOP")};
    return token.kind == SqlToken::Kind::Word && !token.companyTable && words.contains(token.text.toUpper());
}

bool isClauseKeyword(const SqlToken& t) {
    for (auto w :
         {u"WHERE", u"GROUP", u"ORDER", u"HAVING", u"LIMIT", u"UNION", u"EXCEPT", u"INTERSECT", u"WINDOW"})
        if (t.isKeyword(w))
            return true;
    return false;
}

// Each turn reads one entry, a table or parenthesised sub-query with an optional alias, and the
// token after it decides whether another follows. With FROM at 0, "FROM A x, B WHERE" starts at 1,
// gives x the range 1..3 and B the range 4..5, and answers 5, the index of WHERE.
qsizetype SqlScope::readFromList(const SqlSchema& schema, const SqlTokens& t, qsizetype i,
                                 QList<SqlTableRef>& out, bool* usesJoinSyntax) {
    const qsizetype n = t.size();
    if (usesJoinSyntax)
        *usesJoinSyntax = false;
    while (i < n) {
        SqlTableRef ref;
        ref.begin = i;
        if (t[i].isOperator(u"(")) {
            // Nothing inside the parentheses is read, so table stays empty and only a following
            // alias can name the entry.
            const qsizetype close = matchingParen(t, i);
            if (close < 0)
                throw SqlError(QStringLiteral("Unbalanced parenthesis at offset %1").arg(t[i].position),
                               t[i].position);
            i = close + 1;
        } else if (t[i].isName() && !isReservedWord(t[i])) {
            QString name = t[i].name();
            ++i;
            if (i + 1 < n && t[i].isOperator(u".") && t[i + 1].isName()) { // schema.table
                name = t[i + 1].name();
                i += 2;
            }
            // An unknown table still gets a ref, with an empty table but the written name as
            // alias, so the indexes follow the text.
            ref.table = schema.tableName(name);
            ref.alias = name;
        } else {
            break;
        }
        if (i < n && t[i].isKeyword(u"AS"))
            ++i;
        if (i < n && t[i].isName() && !isReservedWord(t[i])) {
            ref.alias = t[i].name();
            ++i;
        }
        // The range stops before any ON condition, which is kept apart in onBegin and onEnd.
        ref.end = i;
        out.append(ref);
        if (i >= n)
            break;
        if (t[i].isOperator(u",")) {
            ++i;
            continue;
        }
        if (t[i].isKeyword(u"ON") || t[i].isKeyword(u"USING")) {
            if (usesJoinSyntax)
                *usesJoinSyntax = true;
            // A USING list is skipped by the same loop but leaves onBegin and onEnd at -1.
            const bool on = t[i].isKeyword(u"ON");
            ++i;
            if (on)
                out.last().onBegin = i;
            // An unmatched ")" ends the condition too, since it closes the sub-query this list
            // stands in.
            while (i < n && !t[i].isOperator(u",") && !isJoinWord(t[i]) && !isClauseKeyword(t[i]) &&
                   !t[i].isOperator(u")") && !t[i].isOperator(u";")) {
                if (t[i].isOperator(u"(")) {
                    const qsizetype close = matchingParen(t, i);
                    if (close < 0)
                        throw SqlError(
                            QStringLiteral("Unbalanced parenthesis at offset %1").arg(t[i].position),
                            t[i].position);
                    // Jumping to the matching ")" hides what is nested, so the comma in "f(a, b)"
                    // does not end the condition.
                    i = close;
                }
                ++i;
            }
            if (on)
                out.last().onEnd = i;
            if (i < n && t[i].isOperator(u",")) {
                ++i;
                continue;
            }
        }
        if (i < n && isJoinWord(t[i])) {
            if (usesJoinSyntax)
                *usesJoinSyntax = true;
            // Join words are matched singly, so the loop takes all of "LEFT OUTER JOIN" before the
            // next entry.
            while (i < n && isJoinWord(t[i]))
                ++i;
            continue;
        }
        break;
    }
    return i;
}

SqlScope::SqlScope(const SqlSchema& schema, const SqlTokens& compact) : m_schema(schema) {
    for (qsizetype i = 0; i < compact.size(); ++i) {
        // The "- 1" offsets the loop's ++i, so the scan resumes exactly on the token after the
        // list and does not skip it.
        if (compact[i].isKeyword(u"FROM"))
            i = readFromList(schema, compact, i + 1, m_refs) - 1;
        else if (compact[i].isKeyword(u"UPDATE") || compact[i].isKeyword(u"INTO"))
            i = readFromList(schema, compact, i + 1, m_refs) - 1;
    }
}

SqlScope::Column SqlScope::resolve(const QString& qualifier, const QString& column) const {
    Column found;
    if (!qualifier.isEmpty()) {
        for (int r = 0; r < m_refs.size(); ++r) {
            if (m_refs[r].alias.compare(qualifier, Qt::CaseInsensitive) == 0) {
                if (m_schema.hasColumn(m_refs[r].table, column))
                    return {r, m_schema.columnType(m_refs[r].table, column)};
                // The first ref with this alias decides: when its table lacks the column, no other
                // table is tried.
                return found;
            }
        }
        // The qualifier is no alias here but may still be a table of the schema; the type is then
        // known although ref stays -1.
        if (m_schema.hasColumn(qualifier, column))
            return {-1, m_schema.columnType(qualifier, column)};
        return found;
    }
    // Needed because ref is -1 both when nothing was found and when the name is ambiguous.
    bool first = true;
    for (int r = 0; r < m_refs.size(); ++r) {
        if (!m_schema.hasColumn(m_refs[r].table, column))
            continue;
        const auto type = m_schema.columnType(m_refs[r].table, column);
        if (first) {
            found = {r, type};
            first = false;
        } else {
            found.ref = -1; // ambiguous: the database would refuse it unqualified
            // Once types differ the answer stays Unknown: Text, Numeric, Text does not return to
            // Text.
            if (found.type != type)
                found.type = SqlSchema::ColumnType::Unknown;
        }
    }
    return found;
}

} // namespace host
