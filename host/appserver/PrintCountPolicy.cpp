/*
 * Turns a request to raise a counter into an UPDATE built from checked parts. checkPrintCount()
 * resolves the table and column and renders the condition anew from its tokens; printCountSql()
 * places the result in the statement and adds the row condition it is given.
 * forEachPrintCountCondition() only splits a batch: the conditions it hands on are still raw and
 * need checkPrintCount().
 */
#include "host/appserver/PrintCountPolicy.h"

#include "host/appserver/SqlToken.h"
#include "host/appserver/SqlTokenizer.h"

namespace host {

QStringList defaultPrintCountColumns() {
    return {QStringLiteral("MTMTA.TA024"), QStringLiteral("MTMTA.TA025")};
}

PrintCountUpdate checkPrintCount(const SqlSchema& schema, const QStringList& counterColumns,
                                 const QString& table, const QString& field, const QString& condition) {
    QString name = table.trimmed();
    if (name.startsWith(QLatin1String("$$")))
        name = name.mid(2);
    PrintCountUpdate u;
    // From here on the schema's spelling is used, so the caller's own text for the table never
    // reaches the statement.
    u.table = schema.tableName(name);
    u.column = field.trimmed().toUpper();
    if (u.table.isEmpty())
        throw SqlError(QStringLiteral("UpdatePrintCount: \"%1\" is no table of the database").arg(table));
    // Both tests are needed: a configured counter may be missing from this database, and an
    // existing column may be no counter. The list lookup is case-sensitive, so its entries must be
    // upper case.
    if (!schema.hasColumn(u.table, u.column) ||
        !counterColumns.contains(u.table.toUpper() + QLatin1Char('.') + u.column))
        throw SqlError(
            QStringLiteral("UpdatePrintCount: \"%1\" of \"%2\" is no counter column the programs raise (%3)")
                .arg(field, table, counterColumns.join(QStringLiteral(", "))));
    const SqlTokens t = compactTokens(tokenizeSql(condition));
    if (t.isEmpty())
        throw SqlError(QStringLiteral("UpdatePrintCount: the condition is empty"));
    // This pass only gives semicolons and unbalanced parentheses their own messages. Balanced
    // parentheses get through it and are refused by the pair loop, which accepts none.
    int depth = 0;
    for (const SqlToken& k : t) {
        if (k.isOperator(u";"))
            throw SqlError(QStringLiteral("UpdatePrintCount: the condition must be one expression"),
                           k.position);
        depth += k.isOperator(u"(") ? 1 : k.isOperator(u")") ? -1 : 0;
        // Stopping at the first surplus ")" keeps depth at -1; otherwise ")(" would add up to 0
        // and look balanced.
        if (depth < 0)
            break;
    }
    if (depth != 0)
        throw SqlError(QStringLiteral("UpdatePrintCount: unbalanced parenthesis in the condition"));
    QStringList pairs;
    qsizetype i = 0;
    // Always throws, and the loop below relies on that: after a failed length check the token
    // reads would run past the end.
    const auto refuse = [&](qsizetype at) {
        throw SqlError(QStringLiteral("UpdatePrintCount: the condition must be \"column = literal\" pairs "
                                      "joined by AND; \"%1\" is refused")
                           .arg(condition.left(120)),
                       at < t.size() ? t[at].position : -1);
    };
    // Each round takes an optional qualifier and three tokens, then needs AND or the end. For
    // "TA001 = 'A1' AND MTMTA.TA002 = '2'" on MTMTA, the first pair is tokens 0 to 2 and AND is 3;
    // the qualifier at 4 moves c to 6, and i becomes 9, the token count.
    for (;;) {
        qsizetype c = i;
        // An optional qualifier naming the same table.
        if (c + 1 < t.size() && t[c].isName() && t[c + 1].isOperator(u".")) {
            if (t[c].name().compare(u.table, Qt::CaseInsensitive) != 0)
                refuse(c);
            c += 2;
        }
        // Also catches a trailing AND, which leaves c equal to the token count.
        if (c + 2 >= t.size())
            refuse(c);
        const SqlToken& column = t[c];
        const SqlToken& op = t[c + 1];
        const SqlToken& value = t[c + 2];
        const bool literal = value.kind == SqlToken::Kind::String || value.kind == SqlToken::Kind::Number;
        if (!column.isName() || column.companyTable || !schema.hasColumn(u.table, column.name()) ||
            !op.isOperator(u"=") || !literal)
            refuse(c);
        // The qualifier is dropped and the column put in upper case; the literal keeps its token's
        // text.
        pairs << column.name().toUpper() + QStringLiteral(" = ") + value.text;
        i = c + 3;
        if (i == t.size())
            break;
        if (!t[i].isKeyword(u"AND"))
            refuse(i);
        ++i;
    }
    u.where = pairs.join(QStringLiteral(" AND "));
    return u;
}

// Conditions are handed on while the packed text is still being read, so a malformed tail raises
// after earlier ones were delivered. A caller that acts on each at once must be able to undo them.
void forEachPrintCountCondition(const PrintCountGroup& group,
                                const std::function<void(const QString& condition)>& condition) {
    for (const QString& c : group.conditions)
        condition(c);
    const QString& packed = group.packed;
    qsizetype at = 0;
    while (at < packed.size()) {
        // A length of at most nine digits, so that it cannot overflow.
        qsizetype digits = 0;
        // Counts up to ten digits, so that a length that is too long shows as digits > 9. The 0x80
        // bound is needed because isDigit() also accepts the digits of other scripts.
        while (at + digits < packed.size() && digits <= 9 && packed[at + digits].isDigit() &&
               packed[at + digits].unicode() < 0x80)
            ++digits;
        const qsizetype colon = at + digits;
        if (digits == 0 || digits > 9 || colon >= packed.size() || packed[colon] != QLatin1Char(':'))
            throw SqlError(QStringLiteral("UpdatePrintCounts: the packed conditions of \"%1\" need "
                                          "\"length:condition\" at character %2")
                               .arg(group.table)
                               .arg(at));
        const qsizetype length = QStringView(packed).sliced(at, digits).toLongLong();
        // For "5:A='1'" the colon is at 1 and 7 - 1 - 1 = 5 units remain, so length 5 just fits
        // and `at` ends at 7. "0:" hands on an empty condition.
        if (length > packed.size() - colon - 1)
            throw SqlError(QStringLiteral("UpdatePrintCounts: the packed condition at character %1 of \"%2\" "
                                          "runs past the end")
                               .arg(at)
                               .arg(group.table));
        condition(packed.sliced(colon + 1, length));
        at = colon + 1 + length;
    }
}

// A counter that is NULL becomes 1. All three parts go into one arg() call, so a "%1" inside a
// literal of the condition is not replaced.
QString printCountSql(const PrintCountUpdate& u, const QString& rowsCondition) {
    // One UPDATE that reads and writes the counter: concurrent prints of a voucher all count.
    QString sql =
        QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 WHERE %3").arg(u.table, u.column, u.where);
    // The parentheses keep an OR in the row condition from reaching rows the keys do not name.
    if (!rowsCondition.trimmed().isEmpty())
        sql += QStringLiteral(" AND (%1)").arg(rowsCondition);
    return sql;
}

} // namespace host
