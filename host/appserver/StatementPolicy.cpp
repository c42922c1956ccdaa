/*
 * Decides from the tokens of a client's SQL text whether it may run. checkFreeSql takes a leading
 * SELECT as a query; otherwise targetTable finds the table written to, which must be listed as
 * changeable or the statement must match one of two send-log forms token by token. What matches
 * nothing raises SqlError. The checks address tokens by index, so they need compact lists.
 * refuseLargeValueFunctions is a separate pass that checkFreeSql does not call.
 */
#include "host/appserver/StatementPolicy.h"

namespace host::StatementPolicy {

namespace {

// Only the bare word NULL counts; a quoted "NULL" is an identifier.
bool isLiteral(const SqlToken& t) {
    return t.kind == SqlToken::Kind::String || t.kind == SqlToken::Kind::Number || t.isKeyword(u"NULL");
}

// "INSERT INTO ADMTA [(columns)] VALUES (literals)[, (literals)...]" and nothing else.
bool isSendLogInsert(const SqlTokens& t, qsizetype tableAt) {
    if (t[tableAt].name().compare(QLatin1String(SendLogTable), Qt::CaseInsensitive) != 0)
        return false;
    qsizetype i = tableAt + 1;
    // One closing ";" is left out of the range. A ";" anywhere else fits no step below, so no
    // second statement can follow.
    const qsizetype end = (!t.isEmpty() && t.last().isOperator(u";")) ? t.size() - 1 : t.size();
    if (i < end && t[i].isOperator(u"(")) {
        for (++i; i < end && !t[i].isOperator(u")"); ++i)
            if (!(t[i].isName() || t[i].isOperator(u",")))
                return false;
        // Steps over the ")". If the list never closed, i is now past end, which is why the next
        // test uses >=.
        ++i;
    }
    if (i >= end || !t[i].isKeyword(u"VALUES"))
        return false;
    for (++i;;) {
        if (i >= end || !t[i].isOperator(u"("))
            return false;
        // Values and commas must alternate. "(1, 'a')" ends with this false and passes; "()" and
        // "(1,)" end with it true and are refused.
        bool expectValue = true;
        for (++i; i < end && !t[i].isOperator(u")"); ++i) {
            // A sign is skipped without changing expectValue, so "-5" counts as one value. Before
            // anything but a number it is refused.
            const bool sign = expectValue && (t[i].isOperator(u"-") || t[i].isOperator(u"+")) &&
                              i + 1 < end && t[i + 1].kind == SqlToken::Kind::Number;
            if (sign)
                continue;
            if (expectValue ? !isLiteral(t[i]) : !t[i].isOperator(u","))
                return false;
            expectValue = !expectValue;
        }
        if (i >= end || expectValue)
            return false;
        // After a row comes either the end or a comma, and the comma must lead to another "(", so
        // a trailing one is refused.
        ++i;
        if (i == end)
            return true;
        if (!t[i].isOperator(u","))
            return false;
        ++i;
    }
}

// "name = literal" pairs joined by `joiner` (a "," or the keyword AND) from i; false unless at
// least one stands there. i ends after the last pair.
bool literalAssignments(const SqlTokens& t, qsizetype& i, qsizetype end, QStringView joiner, bool keyword) {
    for (;;) {
        // A pair takes three tokens, so "A = 1, B = 'x'" moves i from 0 to 3, over the comma to 4,
        // and ends at 7. A joiner without a pair after it is refused here.
        if (i + 2 >= end || !t[i].isName() || !t[i + 1].isOperator(u"=") || !isLiteral(t[i + 2]))
            return false;
        i += 3;
        if (i >= end || !(keyword ? t[i].isKeyword(joiner) : t[i].isOperator(joiner)))
            return true;
        ++i;
    }
}

// "UPDATE ADMTA SET name = literal, ... WHERE name = literal AND ...": a send-log row written
// before its hand-over, completed with the outcome. Nothing but literals, and a WHERE always.
bool isSendLogUpdate(const SqlTokens& t, qsizetype tableAt) {
    if (t[tableAt].name().compare(QLatin1String(SendLogTable), Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = (!t.isEmpty() && t.last().isOperator(u";")) ? t.size() - 1 : t.size();
    qsizetype i = tableAt + 1;
    if (i >= end || !t[i].isKeyword(u"SET"))
        return false;
    ++i;
    if (!literalAssignments(t, i, end, u",", false))
        return false;
    // The pairs stop at the first token that is no comma. In "SET A = 1 + 2" that is the "+", so
    // the statement is refused here.
    if (i >= end || !t[i].isKeyword(u"WHERE"))
        return false;
    ++i;
    // Reaching end exactly refuses leftovers such as an OR after the last pair.
    return literalAssignments(t, i, end, u"AND", true) && i == end;
}

// The table a change statement writes to, or -1.
qsizetype targetTable(const SqlTokens& t) {
    qsizetype i = 1;
    if (t[0].isKeyword(u"INSERT") || t[0].isKeyword(u"DELETE")) {
        if (i < t.size() && t[0].isKeyword(u"INSERT") && t[i].isKeyword(u"OR"))
            i += 2; // INSERT OR REPLACE
        if (i >= t.size() || !(t[i].isKeyword(u"INTO") || t[i].isKeyword(u"FROM")))
            return -1;
        ++i;
    } else if (t[0].isKeyword(u"UPDATE")) {
        if (i < t.size() && t[i].isKeyword(u"OR"))
            i += 2;
    } else {
        return -1;
    }
    if (i >= t.size() || !t[i].isName())
        return -1;
    // A schema-qualified name names a table of another database: not one of ours.
    if (i + 1 < t.size() && t[i + 1].isOperator(u"."))
        return -1;
    return i;
}

} // namespace

void refuseLargeValueFunctions(const SqlTokens& t) {
    static const QStringList refused = {
        QStringLiteral("ZEROBLOB"),  QStringLiteral("RANDOMBLOB"), QStringLiteral("REPEAT"),
        QStringLiteral("REPLICATE"), QStringLiteral("LPAD"),       QStringLiteral("RPAD"),
        QStringLiteral("SPACE"),     QStringLiteral("PRINTF"),     QStringLiteral("FORMAT"),
    };
    // A word counts as a call only with "(" right after it, so a column named FORMAT passes.
    // Writing i + 1 < size keeps t[i + 1] in range, also for an empty list.
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].kind == SqlToken::Kind::Word && t[i + 1].isOperator(u"(") &&
            refused.contains(t[i].text.toUpper()) && !(i > 0 && t[i - 1].isOperator(u".")))
            throw SqlError(
                QStringLiteral("The application server does not run %1(): it can build a value of any "
                               "size")
                    .arg(t[i].text.toUpper()),
                t[i].position);
}

FreeSql checkFreeSql(const SqlTokens& t, const QStringList& changeableTables) {
    if (t.isEmpty())
        throw SqlError(QStringLiteral("The SQL text holds no statement"));
    if (t[0].isKeyword(u"SELECT"))
        return FreeSql::Query;
    const qsizetype table = targetTable(t);
    if (table >= 0) {
        // The list holds upper-case names and contains() compares exactly.
        const QString name = t[table].name().toUpper();
        if (changeableTables.contains(name))
            return FreeSql::Change;
        // Index 2 means a plain "INSERT INTO", so the OR forms are refused for the send log.
        if (t[0].isKeyword(u"INSERT") && table == 2 && isSendLogInsert(t, table))
            return FreeSql::Change;
        if (t[0].isKeyword(u"UPDATE") && table == 1 && isSendLogUpdate(t, table))
            return FreeSql::Change;
    }
    // Quotes only the first 80 characters of the statement, to keep the message short.
    throw SqlError(
        QStringLiteral(
            "RunFreeSQL runs a query, an insert of send-log rows into %1 (VALUES of "
            "literals) or an update of them (literals only); \"%2\" is refused and nothing was changed")
            .arg(QLatin1String(SendLogTable), renderTokens(t).left(80)));
}

} // namespace host::StatementPolicy
