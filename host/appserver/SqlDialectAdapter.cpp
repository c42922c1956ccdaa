/*
 * Translates one SQL statement at a time, working on a single compact token list that each step
 * changes in place before it is rendered back to text. Parentheses are checked first, then outer
 * joins, text concatenation and join columns are rewritten with the schema's help. Table names are
 * resolved last, because a resolved name becomes one token holding a schema prefix or a whole view
 * text, which a lookup by table name would no longer match.
 */
#include "host/appserver/SqlDialectAdapter.h"

#include "host/appserver/SqlConcatRewrite.h"
#include "host/appserver/SqlJoinScope.h"
#include "host/appserver/SqlOuterJoinRewrite.h"
#include "host/appserver/SqlScope.h"
#include "host/appserver/SqlTokenizer.h"

namespace host {

namespace {

// The table of a change statement (INSERT INTO t, UPDATE t, DELETE FROM t): written, not read.
bool isWriteTarget(const SqlTokens& t, qsizetype i) {
    // The first token has no predecessor, so t[i - 1] below needs this check.
    if (i == 0)
        return false;
    const SqlToken& before = t[i - 1];
    if (before.isKeyword(u"INTO") || before.isKeyword(u"UPDATE"))
        return true;
    if (before.isKeyword(u"FROM") && i >= 2 && t[i - 2].isKeyword(u"DELETE"))
        return true;
    // UPDATE OR REPLACE t
    return i >= 3 && t[i - 3].isKeyword(u"UPDATE") && t[i - 2].isKeyword(u"OR");
}

// A name that stands where a table is read: not a column qualifier, an alias, a function or a
// column of another table.
bool readsTable(const SqlTokens& t, qsizetype i) {
    // A following "." makes the name a qualifier, and a following "(" makes it a function or the
    // target of a column list.
    if (i == 0 || (i + 1 < t.size() && (t[i + 1].isOperator(u".") || t[i + 1].isOperator(u"("))))
        return false;
    const SqlToken& before = t[i - 1];
    const bool listed = before.isKeyword(u"FROM") || before.isKeyword(u"JOIN") || before.isOperator(u",") ||
                        before.isOperator(u"(") || (before.isOperator(u".") && i >= 2 && t[i - 2].isName());
    return listed && !isWriteTarget(t, i);
}

bool hasAlias(const SqlTokens& t, qsizetype i) {
    if (i + 1 >= t.size())
        return false;
    const SqlToken& next = t[i + 1];
    return next.isKeyword(u"AS") || (next.isName() && !isReservedWord(next) && !isClauseKeyword(next));
}

} // namespace

// The schema is kept by reference and must outlive the adapter; the company schema name is copied
// in.
SqlDialectAdapter::SqlDialectAdapter(const SqlSchema& schema, QString companySchema)
    : m_schema(schema), m_companySchema(std::move(companySchema)) {}

SqlDialectAdapter::Result SqlDialectAdapter::adapt(const QString& sql) const {
    Result r;
    r.tokens = compactTokens(tokenizeSql(sql));
    // Parentheses inside literals and comments are not operator tokens, so they do not count. For
    // "a) + (b" the depth falls to -1 at the first ")", which raises there although the totals
    // match.
    int depth = 0;
    for (const SqlToken& t : r.tokens) {
        if (t.isOperator(u"("))
            ++depth;
        else if (t.isOperator(u")") && --depth < 0)
            throw SqlError(QStringLiteral("Unbalanced parenthesis at offset %1").arg(t.position), t.position);
    }
    if (depth != 0)
        throw SqlError(QStringLiteral("Unbalanced parenthesis: %1 not closed").arg(depth));

    r.outerJoins = rewriteOuterJoins(r.tokens, m_schema);
    // The scope is built only after the outer joins are rewritten, since its references hold token
    // positions in this very list.
    const SqlScope scope(m_schema, r.tokens);
    r.concatenations = rewriteConcatenation(r.tokens, scope);
    qualifyJoinColumns(r.tokens, m_schema);

    for (qsizetype i = 0; i < r.tokens.size(); ++i) {
        SqlToken& t = r.tokens[i];
        const bool company = t.companyTable;
        if (!company && !(m_rights && t.isName() && !isReservedWord(t)))
            continue;
        const QString known = m_schema.tableName(t.name());
        if (m_rights && !known.isEmpty() && m_rights->limits(known) && readsTable(r.tokens, i)) {
            // A limited table reached through a schema name would escape the user's view.
            if (i > 0 && r.tokens[i - 1].isOperator(u"."))
                throw SqlError(QStringLiteral("\"%1\" at offset %2: write the table as $$%3")
                                   .arg(t.text)
                                   .arg(t.position)
                                   .arg(known),
                               t.position);
            const QString qualified =
                m_companySchema.isEmpty() ? known : m_companySchema + QLatin1Char('.') + known;
            // Without an alias the table's own name is appended as one, so that columns written as
            // T.COLUMN still resolve against the view.
            t.text = m_rights->view(known, qualified) +
                     (hasAlias(r.tokens, i) ? QString() : QLatin1Char(' ') + known);
            t.kind = SqlToken::Kind::Word;
            t.companyTable = false;
            continue;
        }
        if (!company)
            continue;
        const QString table = known.isEmpty() ? t.name() : known;
        // Written bare, "$$FROM" would become the keyword and change what the statement says.
        SqlToken bare = t;
        // isKeyword answers false while companyTable is set, so the reserved-word check gets a
        // copy with the flag cleared.
        bare.companyTable = false;
        bare.text = table;
        if (known.isEmpty() && isReservedWord(bare))
            throw SqlError(QStringLiteral("\"%1\" at offset %2 names no table").arg(t.text).arg(t.position),
                           t.position);
        t.text = m_companySchema.isEmpty() ? table : m_companySchema + QLatin1Char('.') + table;
        t.companyTable = false;
    }
    r.sql = renderTokens(r.tokens);
    return r;
}

} // namespace host
