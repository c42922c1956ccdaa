/*
 * Puts an alias before bare column names in ON conditions that a later table would make ambiguous.
 * Each FROM is read into table references, and the tokens of their ON ranges are checked against
 * the schema. A name is changed inside its own token, so no index shifts and the ranges stay
 * valid.
 */
#include "host/appserver/SqlJoinScope.h"

#include "host/appserver/SqlScope.h"

namespace host {

namespace {

QString written(const QString& alias) {
    for (QChar c : alias)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return QLatin1Char('"') + QString(alias).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                   QLatin1Char('"');
    return alias;
}

} // namespace

int qualifyJoinColumns(SqlTokens& t, const SqlSchema& schema) {
    int qualified = 0;
    for (qsizetype f = 0; f < t.size(); ++f) {
        if (!t[f].isKeyword(u"FROM"))
            continue;
        QList<SqlTableRef> refs;
        SqlScope::readFromList(schema, t, f + 1, refs);
        for (int k = 0; k < refs.size(); ++k) {
            if (refs[k].onBegin < 0)
                continue;
            for (qsizetype i = refs[k].onBegin; i < refs[k].onEnd; ++i) {
                const SqlToken& tok = t[i];
                // Leaves out qualifiers, function names and columns that already have a qualifier.
                if (!tok.isName() || isReservedWord(tok) ||
                    (i + 1 < t.size() && (t[i + 1].isOperator(u".") || t[i + 1].isOperator(u"("))) ||
                    (i > 0 && t[i - 1].isOperator(u".")))
                    continue;
                int everywhere = 0, soFar = 0, owner = -1;
                for (int r = 0; r < refs.size(); ++r) {
                    if (!schema.hasColumn(refs[r].table, tok.name()))
                        continue;
                    ++everywhere;
                    if (r <= k) {
                        ++soFar;
                        owner = r;
                    }
                }
                // With a, b and c joined in that order, a column of b and c in b's ON gives
                // everywhere 2 and soFar 1 and gets b's alias. A column of a and b gives soFar 2
                // and stays as written.
                if (everywhere > 1 && soFar == 1) {
                    t[i].text = written(refs[owner].alias) + QLatin1Char('.') + t[i].text;
                    ++qualified;
                }
            }
        }
    }
    return qualified;
}

} // namespace host
