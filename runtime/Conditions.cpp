/*
 * Turns a variant value into one SQL condition and joins it to a growing Where text. AddCondition
 * asks ConditionShape how to read the value, then hands it to listClause for a marked list or to
 * rangeClause for everything else. Both return an empty text when no usable value is left, and the
 * Where text then stays as it was. Values reach the SQL only through QuotedSql or after passing
 * IsPlainNumber.
 */
#include "runtime/Conditions.h"

#include <QRegularExpression>

namespace runtime {

using platform::Variant;

namespace {

bool isOneDimensional(const Variant& v) {
    return v.isArray() && v.dimensions() == 1;
}

// The element at a position counted from the array's low bound, or empty when there is none.
Variant elementAt(const Variant& array, int position) {
    // Only the upper end is checked; the callers pass positions 0, 1 or 2. A range array that is
    // too short thus simply lacks a bound.
    if (!isOneDimensional(array) || position >= array.count())
        return Variant();
    return array.at(array.lowBound() + position);
}

// A bound as text; anything that cannot be read as text counts as empty.
QString boundText(const Variant& v) {
    if (platform::IsNullValue(v) || v.deref().isArray() || v.deref().isObject())
        return QString();
    try {
        return v.toText();
    } catch (const platform::VariantError&) {
        return QString();
    }
}

QString rangeClause(const QString& field, QString lower, QString upper, int kind) {
    const bool text = kind == ck_Text;
    // Text bounds are not trimmed, so a single blank counts as a bound; for numbers "12a" is
    // dropped as if it were empty.
    if (!text) {
        lower = lower.trimmed();
        upper = upper.trimmed();
        if (!IsPlainNumber(lower))
            lower.clear();
        if (!IsPlainNumber(upper))
            upper.clear();
    }
    auto q = [&](const QString& x) { return text ? QuotedSql(x) : x; };
    if (!lower.isEmpty() && !upper.isEmpty()) {
        // Equality is judged on the texts: "5" and "5" give "=", while "5" and "5.0" give a
        // Between.
        if (lower != upper)
            return QStringLiteral(" (") + field + QStringLiteral(" Between ") + q(lower) +
                   QStringLiteral(" and ") + q(upper) + QStringLiteral(") ");
        return QStringLiteral(" (") + field + QLatin1Char('=') + q(lower) + QStringLiteral(") ");
    }
    const QString gap = text ? QStringLiteral(" ") : QString();
    if (!lower.isEmpty())
        return QStringLiteral(" (") + field + QStringLiteral(">=") + gap + q(lower) + QLatin1Char(')');
    // An upper bound alone also admits NULL rows, which a plain "<=" would leave out, since SQL
    // comparisons with NULL are not true.
    if (!upper.isEmpty())
        return QStringLiteral(" (") + field + QStringLiteral("<=") + gap + q(upper) + QStringLiteral(" OR ") +
               field + QStringLiteral(" IS NULL )");
    return QString();
}

QString listClause(const QString& field, const Variant& list) {
    QStringList values;
    // Starts one past the low bound to skip the marker. An item that is itself an array
    // contributes its first element only.
    for (int i = list.lowBound() + 1; i <= list.highBound(); ++i) {
        Variant item = list.at(i);
        if (isOneDimensional(item.deref()))
            item = elementAt(item.deref(), 0);
        // List values are quoted whatever the kind: marker, "A", "", "B'C" on field F gives "(F IN
        // ('A', 'B''C'))".
        const QString t = boundText(item);
        if (!t.isEmpty())
            values.append(QuotedSql(t));
    }
    // "IN ()" is not valid SQL, so a list without values yields no clause and therefore no
    // restriction.
    if (values.isEmpty())
        return QString();
    return QLatin1Char('(') + field + QStringLiteral(" IN (") + values.join(QStringLiteral(", ")) +
           QStringLiteral("))");
}

} // namespace

QString QuotedSql(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

bool IsPlainNumber(const QString& text) {
    // A lone ".", "1e5" and "1,000" do not match.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    return number.match(text).hasMatch();
}

int ConditionShape(const Variant& value) {
    const Variant& v = value.deref();
    if (!isOneDimensional(v) || v.count() == 0)
        return -1;
    const Variant first = elementAt(v, 0);
    if (!first.deref().isText())
        return -1;
    const QString mark = first.toText();
    if (mark == RangeMarker)
        return 0;
    if (mark == ListMarker)
        return 1;
    return -1;
}

void AddCondition(QString& where, const QString& field, const Variant& value, QString& clause, int kind) {
    clause.clear();
    // The clause is cleared before this test, so an unknown kind never leaves the clause of an
    // earlier call behind.
    if (kind < ck_Text || kind > ck_Number2)
        return;
    const Variant& v = value.deref();
    const int shape = ConditionShape(v);
    if (shape == 1) {
        clause = listClause(field, v);
    } else if (v.isArray()) {
        // A marked range has its bounds at positions 1 and 2, an unmarked array at 0 and 1.
        const int first = shape == 0 ? 1 : 0;
        clause = rangeClause(field, boundText(elementAt(v, first)), boundText(elementAt(v, first + 1)), kind);
    } else {
        // A scalar is a lower bound, not an equality: 5 on field F with a numeric kind gives "
        // (F>=5)".
        clause = rangeClause(field, boundText(v), QString(), kind);
    }
    if (clause.isEmpty())
        return;
    if (where.isEmpty())
        where = QStringLiteral("Where ") + clause;
    else
        where = where + QStringLiteral(" and ") + clause;
}

} // namespace runtime
