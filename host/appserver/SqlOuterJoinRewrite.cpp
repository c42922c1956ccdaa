/*
 * Turns "(+)" markers into LEFT JOINs by taking the statement apart and building a new token list.
 * It locates FROM and WHERE, reads the table list, splits the WHERE clause into its AND predicates
 * and assigns each marked one to the table it marks. The tables are then ordered so that each
 * joined table follows those its ON clause mentions. Table references and predicates are index
 * ranges into the old list, which therefore stays unchanged until the new one replaces it at the
 * end.
 */
#include "host/appserver/SqlOuterJoinRewrite.h"

#include "host/appserver/SqlTokenizer.h"

#include <QSet>

namespace host {

namespace {

// Half-open range [begin, end) of token indexes.
struct Range {
    qsizetype begin;
    qsizetype end;
    bool needsParens = false; // holds a top-level OR
};

// Scans that jump over parentheses test this first, since a marker is itself a "(" and a ")" and
// would otherwise pass for a group.
bool isMarkerAt(const SqlTokens& t, qsizetype k) {
    return k + 2 < t.size() && t[k].isOperator(u"(") && t[k + 1].isOperator(u"+") &&
           t[k + 2].isOperator(u")");
}

// An index past the last token is accepted and reported as offset -1.
[[noreturn]] void fail(const SqlTokens& t, qsizetype at, const QString& what) {
    const int pos = at >= 0 && at < t.size() ? t[at].position : -1;
    throw SqlError(QStringLiteral("%1 (offset %2)").arg(what).arg(pos), pos);
}

qsizetype closeOf(const SqlTokens& t, qsizetype open) {
    const qsizetype close = matchingParen(t, open);
    if (close < 0)
        fail(t, open, QStringLiteral("Unbalanced parenthesis"));
    return close;
}

// Jumps over parenthesised groups, so only an OR directly in [b, e) counts.
bool hasTopLevelOr(const SqlTokens& t, qsizetype b, qsizetype e) {
    for (qsizetype i = b; i < e; ++i) {
        if (t[i].isOperator(u"(") && !isMarkerAt(t, i))
            i = closeOf(t, i);
        else if (t[i].isKeyword(u"OR"))
            return true;
    }
    return false;
}

// Splits [b, e) into the predicates of its AND chain, looking into parenthesised AND chains.
void flatten(const SqlTokens& t, qsizetype b, qsizetype e, QList<Range>& out) {
    if (b >= e)
        return;
    // The outer parentheses come off only if the first one closes at the last token; (a = 1) AND
    // (b = 2) also begins and ends with parentheses but is no single group. With an OR inside,
    // they stay part of the predicate.
    if (t[b].isOperator(u"(") && !isMarkerAt(t, b) && closeOf(t, b) == e - 1) {
        if (hasTopLevelOr(t, b + 1, e - 1))
            out.append({b, e, false});
        else
            flatten(t, b + 1, e - 1, out);
        return;
    }
    // AND binds tighter than OR, so a = 1 OR b = 2 AND c = 3 cannot be split at its AND and stays
    // whole.
    if (hasTopLevelOr(t, b, e)) {
        out.append({b, e, true});
        return;
    }
    qsizetype start = b;
    bool between = false;
    for (qsizetype i = b; i < e; ++i) {
        if (t[i].isOperator(u"(") && !isMarkerAt(t, i)) {
            i = closeOf(t, i);
        } else if (t[i].isKeyword(u"BETWEEN")) {
            between = true;
        } else if (t[i].isKeyword(u"AND")) {
            // The first AND after BETWEEN separates its bounds: x BETWEEN 1 AND 5 AND y = 2 is
            // split only at the second AND.
            if (between) {
                between = false;
                continue;
            }
            flatten(t, start, i, out);
            start = i + 1;
        }
    }
    // No AND split the range, so it is one predicate; calling flatten on it again would never end.
    if (start == b) {
        out.append({b, e, false});
        return;
    }
    flatten(t, start, e, out);
}

SqlToken generated(const QString& text, int position) {
    SqlToken tok{SqlToken::Kind::Word, text, position};
    tok.spaceBefore = true;
    return tok;
}

// Answers an index into refs, -1 when no table fits, or -2 when a bare column fits several. A
// qualifier is matched by alias alone, without asking the schema whether the table has the column.
int refOf(const QList<SqlTableRef>& refs, const SqlSchema& schema, const QString& qualifier,
          const QString& column) {
    if (!qualifier.isEmpty()) {
        for (int r = 0; r < refs.size(); ++r)
            if (refs[r].alias.compare(qualifier, Qt::CaseInsensitive) == 0)
                return r;
        return -1;
    }
    int found = -1;
    for (int r = 0; r < refs.size(); ++r) {
        if (schema.hasColumn(refs[r].table, column)) {
            if (found >= 0)
                return -2; // ambiguous
            found = r;
        }
    }
    return found;
}

} // namespace

bool rewriteOuterJoins(SqlTokens& t, const SqlSchema& schema) {
    QList<qsizetype> markers;
    for (qsizetype k = 0; k < t.size(); ++k)
        if (isMarkerAt(t, k))
            markers.append(k);
    if (markers.isEmpty())
        return false;

    if (t.isEmpty() || !t[0].isKeyword(u"SELECT"))
        fail(t, markers[0], QStringLiteral("Outer-join markers are accepted only in a SELECT"));
    // Finds the clauses of the outermost query; parenthesised groups are stepped over, so the FROM
    // or WHERE of a subquery is not taken for them.
    qsizetype from = -1, where = -1, whereEnd = t.size();
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t[i].isOperator(u"(") && !isMarkerAt(t, i)) {
            i = closeOf(t, i);
        } else if (from < 0 && t[i].isKeyword(u"FROM")) {
            from = i;
        } else if (from >= 0 && where < 0 && t[i].isKeyword(u"WHERE")) {
            where = i;
        } else if (where >= 0 && (isClauseKeyword(t[i]) || t[i].isOperator(u";"))) {
            whereEnd = i;
            break;
        } else if (where < 0 && isClauseKeyword(t[i]) && !t[i].isKeyword(u"WHERE")) {
            break;
        }
    }
    // The markers were collected in ascending order, so testing the first and the last covers them
    // all.
    if (from < 0 || where < 0 || markers.first() < where || markers.last() >= whereEnd)
        fail(t, markers[0],
             QStringLiteral("Outer-join markers are accepted only in the WHERE clause of the query"));

    QList<SqlTableRef> refs;
    bool joinSyntax = false;
    const qsizetype fromEnd = SqlScope::readFromList(schema, t, from + 1, refs, &joinSyntax);
    if (joinSyntax)
        fail(t, from, QStringLiteral("Outer-join markers cannot be mixed with JOIN clauses"));
    // The table list must end exactly at WHERE, because whatever lay between would be lost when
    // the statement is rebuilt.
    if (fromEnd != where)
        fail(t, fromEnd, QStringLiteral("Unexpected text in the FROM clause"));

    QList<Range> predicates;
    flatten(t, where + 1, whereEnd, predicates);

    // Both lists are indexed like refs: the predicates that move into a table's ON clause, and the
    // other tables those predicates mention.
    QList<QList<Range>> onClauses(refs.size());
    QList<QSet<int>> dependsOn(refs.size());
    QList<Range> remaining;
    for (const Range& p : predicates) {
        int marked = -1;
        QSet<int> uses;
        for (qsizetype i = p.begin; i < p.end; ++i) {
            if (isMarkerAt(t, i)) {
                if (p.needsParens)
                    fail(t, i, QStringLiteral("An outer-join marker cannot stand inside OR"));
                if (i == p.begin || !t[i - 1].isName())
                    fail(t, i, QStringLiteral("An outer-join marker must follow a column name"));
                // For b.id(+) with the marker at i, id is at i - 1, the dot at i - 2 and b at i -
                // 3.
                const bool qualified = i - 3 >= p.begin && t[i - 2].isOperator(u".") && t[i - 3].isName();
                const int r = refOf(refs, schema, qualified ? t[i - 3].name() : QString(), t[i - 1].name());
                if (r < 0)
                    fail(t, i - 1,
                         r == -2
                             ? QStringLiteral("Column %1 of an outer join is ambiguous").arg(t[i - 1].name())
                             : QStringLiteral(
                                   "Column %1 of an outer join belongs to no table of the FROM clause")
                                   .arg(t[i - 1].name()));
                if (marked >= 0 && marked != r)
                    fail(t, i, QStringLiteral("One predicate marks two different tables as outer-joined"));
                marked = r;
                i += 2;
                continue;
            }
            // A qualified column is counted once, at its qualifier; the name after the dot is
            // skipped. Names that fit no table, or several, add no dependency.
            if (t[i].isName() && !isReservedWord(t[i]) && !(i + 1 < p.end && t[i + 1].isOperator(u"(")) &&
                !(i > p.begin && t[i - 1].isOperator(u"."))) {
                const bool qualified = i + 2 < p.end && t[i + 1].isOperator(u".") && t[i + 2].isName();
                const int r = qualified ? refOf(refs, schema, t[i].name(), t[i + 2].name())
                                        : refOf(refs, schema, QString(), t[i].name());
                if (r >= 0)
                    uses.insert(r);
            }
        }
        if (marked < 0) {
            remaining.append(p);
            continue;
        }
        // The marked column was also met as a plain name just before its marker. Left in the set,
        // its table would wait for itself and be reported as a cycle.
        uses.remove(marked);
        onClauses[marked].append(p);
        dependsOn[marked].unite(uses);
    }

    QList<int> inner, outerOrder;
    QSet<int> placed;
    for (int r = 0; r < refs.size(); ++r)
        if (onClauses[r].isEmpty()) {
            inner.append(r);
            placed.insert(r);
        }
    // A LEFT JOIN needs a table on its left side.
    if (inner.isEmpty())
        fail(t, from, QStringLiteral("Every table of the FROM clause is marked as outer-joined"));
    // Each round places the first table whose dependencies are all placed. For FROM a, c, b with
    // a.id = b.id(+) AND b.x = c.x(+), c must wait for b, so the order becomes b, then c. A
    // predicate such as b.y(+) = 5 has no dependencies and holds nothing back. A round that places
    // no table means a cycle.
    while (outerOrder.size() + inner.size() < refs.size()) {
        int next = -1;
        for (int r = 0; r < refs.size() && next < 0; ++r)
            if (!placed.contains(r) && placed.contains(dependsOn[r]))
                next = r;
        if (next < 0)
            fail(t, where, QStringLiteral("The outer joins of the query form a cycle"));
        outerOrder.append(next);
        placed.insert(next);
    }

    const int pos = t[from].position;
    SqlTokens out = t.mid(0, from + 1);
    auto copy = [&](qsizetype b, qsizetype e, bool dropMarkers) {
        for (qsizetype i = b; i < e; ++i) {
            if (dropMarkers && isMarkerAt(t, i)) {
                i += 2;
                continue;
            }
            SqlToken tok = t[i];
            // The first token of a copied range may have had no space before it, as after "(", and
            // would run into the word now in front of it.
            if (i == b)
                tok.spaceBefore = true;
            out.append(tok);
        }
    };
    for (int k = 0; k < inner.size(); ++k) {
        if (k > 0) {
            SqlToken comma{SqlToken::Kind::Operator, QStringLiteral(","), pos};
            out.append(comma);
        }
        copy(refs[inner[k]].begin, refs[inner[k]].end, false);
    }
    for (int r : outerOrder) {
        out.append(generated(QStringLiteral("LEFT"), pos));
        out.append(generated(QStringLiteral("JOIN"), pos));
        copy(refs[r].begin, refs[r].end, false);
        out.append(generated(QStringLiteral("ON"), pos));
        for (int c = 0; c < onClauses[r].size(); ++c) {
            if (c > 0)
                out.append(generated(QStringLiteral("AND"), pos));
            copy(onClauses[r][c].begin, onClauses[r][c].end, true);
        }
    }
    // When every predicate has moved into an ON clause, the WHERE keyword goes too.
    if (!remaining.isEmpty()) {
        out.append(generated(t[where].text, t[where].position));
        for (int c = 0; c < remaining.size(); ++c) {
            if (c > 0)
                out.append(generated(QStringLiteral("AND"), pos));
            const Range& p = remaining[c];
            if (p.needsParens && remaining.size() > 1) {
                SqlToken open{SqlToken::Kind::Operator, QStringLiteral("("), pos};
                open.spaceBefore = true;
                out.append(open);
                copy(p.begin, p.end, false);
                out.append(SqlToken{SqlToken::Kind::Operator, QStringLiteral(")"), pos});
            } else {
                copy(p.begin, p.end, false);
            }
        }
    }
    // What follows the WHERE clause, such as ORDER BY, is carried over unchanged.
    for (qsizetype i = whereEnd; i < t.size(); ++i)
        out.append(t[i]);
    t = out;
    return true;
}

} // namespace host
