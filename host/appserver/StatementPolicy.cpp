/*
 * Decides from the tokens of a statement whether it may run, and raises SqlError for one that is
 * refused. checkFreeSql sorts a statement into query or change, finding the written table first
 * and then accepting either a listed table or a send-log statement of a fixed literal-only shape.
 * sendLogForSession then ties such a send-log statement to one company and user, and its update
 * branch counts on the shape checked before. The refuse functions are separate scans over the same
 * tokens for function and table names.
 */
#include "host/appserver/StatementPolicy.h"

namespace host::StatementPolicy {

namespace {

bool isLiteral(const SqlToken& t) {
    return t.kind == SqlToken::Kind::String || t.kind == SqlToken::Kind::Number || t.isKeyword(u"NULL");
}

// "INSERT INTO ADMTA [(columns)] VALUES (literals)[, (literals)...]" and nothing else.
bool isSendLogInsert(const SqlTokens& t, qsizetype tableAt) {
    if (t[tableAt].name().compare(QLatin1String(SendLogTable), Qt::CaseInsensitive) != 0)
        return false;
    qsizetype i = tableAt + 1;
    // One trailing ";" is left out of the range; a ";" anywhere earlier fits none of the expected
    // places and fails the match.
    const qsizetype end = (!t.isEmpty() && t.last().isOperator(u";")) ? t.size() - 1 : t.size();
    if (i < end && t[i].isOperator(u"(")) {
        for (++i; i < end && !t[i].isOperator(u")"); ++i)
            if (!(t[i].isName() || t[i].isOperator(u",")))
                return false;
        // Steps over the ")" of the column list; if the list was never closed, i passes end and
        // the next check answers false.
        ++i;
    }
    if (i >= end || !t[i].isKeyword(u"VALUES"))
        return false;
    for (++i;;) {
        if (i >= end || !t[i].isOperator(u"("))
            return false;
        // Values and commas must alternate, and expectValue tells which of the two is due.
        bool expectValue = true;
        for (++i; i < end && !t[i].isOperator(u")"); ++i) {
            // A sign counts only directly before a number. In "(1, -5)" the "-" is skipped with
            // expectValue still true, and the 5 is then taken as the value.
            const bool sign = expectValue && (t[i].isOperator(u"-") || t[i].isOperator(u"+")) &&
                              i + 1 < end && t[i + 1].kind == SqlToken::Kind::Number;
            if (sign)
                continue;
            if (expectValue ? !isLiteral(t[i]) : !t[i].isOperator(u","))
                return false;
            expectValue = !expectValue;
        }
        // expectValue is still true after "()" and after "(1,)", so an empty row and a trailing
        // comma both fail, as does a row that is never closed.
        if (i >= end || expectValue)
            return false;
        ++i;
        // The statement may end only right after a closed row; otherwise a comma must follow, and
        // the loop demands another "(".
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
    // For "A = 1, B = 2 WHERE" i moves from A to the comma, on to B and stops at WHERE. After a
    // joiner another full pair is required, so "A = 1, WHERE" answers false. A signed number is no
    // literal here, so "A = -1" fails as well.
    for (;;) {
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
    if (i >= end || !t[i].isKeyword(u"WHERE"))
        return false;
    ++i;
    // Requiring i to reach the end turns away whatever follows the last pair, such as OR or a
    // further statement.
    return literalAssignments(t, i, end, u"AND", true) && i == end;
}

// The table a change statement writes to, or -1.
qsizetype targetTable(const SqlTokens& t) {
    // The answer also reveals the form of the statement: "INSERT INTO t" gives 2 and "UPDATE t"
    // gives 1, while "INSERT OR REPLACE INTO t" gives 4 and "UPDATE OR REPLACE t" gives 3.
    // checkFreeSql uses this. The token list must not be empty, as t[0] is read unchecked.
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
    // A name counts only when "(" follows it, so a column called FORMAT passes; a name after "."
    // is left alone too.
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].kind == SqlToken::Kind::Word && t[i + 1].isOperator(u"(") &&
            refused.contains(t[i].text.toUpper()) && !(i > 0 && t[i - 1].isOperator(u".")))
            throw SqlError(
                QStringLiteral("The application server does not run %1(): it can build a value of any "
                               "size")
                    .arg(t[i].text.toUpper()),
                t[i].position);
}

void refuseProcessFunctions(const SqlTokens& t) {
    static const QStringList refused = {
        QStringLiteral("SET_CONFIG"),
        QStringLiteral("CURRENT_SETTING"),
        QStringLiteral("FTS3_TOKENIZER"),
        QStringLiteral("LOAD_EXTENSION"),
        QStringLiteral("READFILE"),
        QStringLiteral("WRITEFILE"),
        QStringLiteral("PG_READ_FILE"),
        QStringLiteral("PG_READ_BINARY_FILE"),
        QStringLiteral("PG_LS_DIR"),
        QStringLiteral("PG_STAT_FILE"),
        QStringLiteral("LO_IMPORT"),
        QStringLiteral("LO_EXPORT"),
        QStringLiteral("PG_TERMINATE_BACKEND"),
        QStringLiteral("PG_CANCEL_BACKEND"),
        QStringLiteral("PG_RELOAD_CONF"),
        QStringLiteral("PG_ROTATE_LOGFILE"),
        QStringLiteral("PG_BACKEND_PID"),
        QStringLiteral("DBLINK"),
        QStringLiteral("DBLINK_EXEC"),
        QStringLiteral("PG_ADVISORY_LOCK"),
    };
    // Names are compared without their quotes, and a qualifier makes no difference: in
    // PG_CATALOG.PG_READ_FILE(...) the last name stands before the "(" and is refused.
    for (qsizetype i = 0; i + 1 < t.size(); ++i)
        if (t[i].isName() && t[i + 1].isOperator(u"(") && refused.contains(t[i].name().toUpper()))
            throw SqlError(
                QStringLiteral("The application server does not run %1()").arg(t[i].name().toUpper()),
                t[i].position);
}

// The name is refused wherever it stands as an identifier, even as a column or alias, but not
// inside a string literal. `conditionSets` opens ADMMU and ADMMV to the statement; ADMPW stays
// refused either way.
void refuseHiddenTables(const SqlTokens& t, bool conditionSets) {
    for (const SqlToken& token : t) {
        if (!token.isName())
            continue;
        const QString name = token.name().toUpper();
        if (name == QLatin1String("ADMPW") ||
            (!conditionSets && (name == QLatin1String("ADMMU") || name == QLatin1String("ADMMV"))))
            throw SqlError(QStringLiteral("%1 is read only by the application server's own functions: the "
                                          "statement is refused and nothing was changed")
                               .arg(name),
                           token.position);
    }
}

namespace {

// Doubles embedded quotes so that the value stays one literal: it's becomes 'it''s'. literalText
// reverses this.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

// The text of a string literal.
QString literalText(const SqlToken& t) {
    // Numbers and NULL come back as written, so 1 and '1' compare equal as texts.
    if (t.kind != SqlToken::Kind::String)
        return t.text;
    return t.text.mid(1, t.text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

} // namespace

// Answers the SQL text to run. Statements on other tables and accepted inserts come back
// unchanged, while an update comes back with a condition added.
QString sendLogForSession(const SqlTokens& t, const QString& sql, const QString& company,
                          const QString& user) {
    // The tests below read up to t[2]; a shorter statement cannot be a send-log change.
    if (t.size() < 3)
        return sql;
    const bool insert = t[0].isKeyword(u"INSERT") && t[1].isKeyword(u"INTO") &&
                        t[2].name().compare(QLatin1String(SendLogTable), Qt::CaseInsensitive) == 0;
    const bool update = t[0].isKeyword(u"UPDATE") &&
                        t[1].name().compare(QLatin1String(SendLogTable), Qt::CaseInsensitive) == 0;
    if (!insert && !update)
        return sql;
    const qsizetype end = t.last().isOperator(u";") ? t.size() - 1 : t.size();
    if (insert) {
        // "INSERT INTO ADMTA (columns) VALUES (...), (...)": each row's COMPANY and CREATOR.
        QStringList columns;
        qsizetype i = 3;
        if (i < end && t[i].isOperator(u"("))
            for (++i; i < end && !t[i].isOperator(u")"); ++i)
                if (t[i].isName())
                    columns << t[i].name().toUpper();
        const qsizetype companyAt = columns.indexOf(QStringLiteral("COMPANY")),
                        creatorAt = columns.indexOf(QStringLiteral("CREATOR"));
        // An insert without a column list ends here too, since its values could not be matched to
        // COMPANY and CREATOR.
        if (companyAt < 0 || creatorAt < 0)
            throw SqlError(QStringLiteral("A send-log row names its COMPANY and CREATOR"));
        // Goes through each row of VALUES, as a single row with another company or user must
        // refuse the whole statement.
        for (++i; i < end; ++i) {
            if (!t[i].isOperator(u"("))
                continue;
            QList<SqlToken> values;
            for (++i; i < end && !t[i].isOperator(u")"); ++i)
                if (!t[i].isOperator(u","))
                    values << t[i];
            // The count is compared first because the two positions come from the column list and
            // would otherwise reach past a shorter row. The texts must then match exactly,
            // including case.
            if (values.size() != columns.size() || literalText(values[companyAt]) != company ||
                literalText(values[creatorAt]) != user)
                throw SqlError(QStringLiteral("A send-log row is written for company \"%1\" and user \"%2\", "
                                              "the session's own")
                                   .arg(company, user));
        }
        return sql;
    }
    // Only the outcome of a row changes, and only on the session's own pending rows.
    static const QStringList outcome = {QStringLiteral("TA003"),       QStringLiteral("TA004"),
                                        QStringLiteral("TA005"),       QStringLiteral("TA006"),
                                        QStringLiteral("CREATE_DATE"), QStringLiteral("MODIFIER"),
                                        QStringLiteral("MODI_DATE")};
    // Tokens 0 to 2 are UPDATE, the table and SET, so the assignments start at 3. Only a name
    // before "=" is a column being set; the scan stops at WHERE, where other columns may be
    // compared.
    for (qsizetype i = 3; i < end && !t[i].isKeyword(u"WHERE"); ++i)
        if (t[i].isName() && i + 1 < end && t[i + 1].isOperator(u"=") &&
            !outcome.contains(t[i].name().toUpper()))
            throw SqlError(
                QStringLiteral("A send-log update sets the outcome of a row, not %1").arg(t[i].name()));
    // The whitelist lets only "name = literal AND ..." stand after the WHERE, so the session's
    // condition can follow it. Rows kept in an outbox or a spool wait for their outcome as
    // pending ones do.
    QString text = sql.trimmed();
    // The ";" has to go, or the added condition would stand after the end of the statement.
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    // For company A1 and user U1 the text ends in AND COMPANY = 'A1' AND CREATOR = 'U1' AND TA003
    // IN ('P', 'O'). Once an update has set TA003 to another value, the row no longer matches and
    // a repeated update does not change it.
    return text + QStringLiteral(" AND COMPANY = %1 AND CREATOR = %2 AND TA003 IN ('P', 'O')")
                      .arg(quoted(company), quoted(user));
}

FreeSql checkFreeSql(const SqlTokens& t, const QStringList& changeableTables) {
    if (t.isEmpty())
        throw SqlError(QStringLiteral("The SQL text holds no statement"));
    // The first word alone decides here. A query that starts with WITH is not recognised and ends
    // in the refusal below.
    if (t[0].isKeyword(u"SELECT"))
        return FreeSql::Query;
    const qsizetype table = targetTable(t);
    if (table >= 0) {
        // The name is upper-cased and `contains` compares case-sensitively, so `changeableTables`
        // must hold upper-case names. For a listed table the rest of the statement is not examined
        // here.
        const QString name = t[table].name().toUpper();
        if (changeableTables.contains(name))
            return FreeSql::Change;
        // Position 2 admits only plain INSERT INTO, as the OR forms put the table further on;
        // position 1 does the same for UPDATE below. A DELETE on the send log matches neither and
        // is refused.
        if (t[0].isKeyword(u"INSERT") && table == 2 && isSendLogInsert(t, table))
            return FreeSql::Change;
        if (t[0].isKeyword(u"UPDATE") && table == 1 && isSendLogUpdate(t, table))
            return FreeSql::Change;
    }
    throw SqlError(
        QStringLiteral(
            "RunFreeSQL runs a query, an insert of send-log rows into %1 (VALUES of "
            "literals) or an update of them (literals only); \"%2\" is refused and nothing was changed")
            .arg(QLatin1String(SendLogTable), renderTokens(t).left(80)));
}

} // namespace host::StatementPolicy
