/*
 * Carries one statement from text to adapted SQL: it checks that the parentheses balance, lets
 * three rewrites change the same token list in turn, then resolves the company tables and renders
 * the result. The order matters, because the outer-join rewrite replaces the list and creates ON
 * clauses; the scope is built and the join columns are qualified only after it. Nothing is kept
 * between calls.
 */
#include "host/appserver/SqlDialectAdapter.h"

#include "host/appserver/SqlConcatRewrite.h"
#include "host/appserver/SqlJoinScope.h"
#include "host/appserver/SqlOuterJoinRewrite.h"
#include "host/appserver/SqlScope.h"
#include "host/appserver/SqlTokenizer.h"

namespace host {

// The schema is held by reference and must outlive the adapter.
SqlDialectAdapter::SqlDialectAdapter(const SqlSchema& schema, QString companySchema)
    : m_schema(schema), m_companySchema(std::move(companySchema)) {}

SqlDialectAdapter::Result SqlDialectAdapter::adapt(const QString& sql) const {
    Result r;
    r.tokens = compactTokens(tokenizeSql(sql));
    int depth = 0;
    for (const SqlToken& t : r.tokens) {
        // Testing the depth at each step refuses ")(", whose counts balance.
        if (t.isOperator(u"("))
            ++depth;
        else if (t.isOperator(u")") && --depth < 0)
            throw SqlError(QStringLiteral("Unbalanced parenthesis at offset %1").arg(t.position), t.position);
    }
    if (depth != 0)
        throw SqlError(QStringLiteral("Unbalanced parenthesis: %1 not closed").arg(depth));

    r.outerJoins = rewriteOuterJoins(r.tokens, m_schema);
    const SqlScope scope(m_schema, r.tokens);
    r.concatenations = rewriteConcatenation(r.tokens, scope);
    qualifyJoinColumns(r.tokens, m_schema);

    for (SqlToken& t : r.tokens) {
        if (!t.companyTable)
            continue;
        const QString known = m_schema.tableName(t.name());
        // A name the schema does not know passes through as written.
        const QString table = known.isEmpty() ? t.name() : known;
        // Written bare, "$$FROM" would become the keyword and change what the statement says.
        SqlToken bare = t;
        bare.companyTable = false;
        bare.text = table;
        if (known.isEmpty() && isReservedWord(bare))
            throw SqlError(QStringLiteral("\"%1\" at offset %2 names no table").arg(t.text).arg(t.position),
                           t.position);
        // With company schema c1, the table Orders becomes one token, c1.Orders.
        t.text = m_companySchema.isEmpty() ? table : m_companySchema + QLatin1Char('.') + table;
        t.companyTable = false;
    }
    r.sql = renderTokens(r.tokens);
    return r;
}

} // namespace host
