/*
 * Splits an expression into terms once, in the constructor, and then works out its value from
 * those terms for the dataset's current row. Syntax errors come out of the parse, while unknown
 * datasets and fields come out of evaluate, because the parser sees no dataset. A field term keeps
 * its found index between rows through its binding, which changes even in const calls, so threads
 * must not evaluate one object at the same time.
 */
#include "platform/report/GroupExpression.h"

#include "platform/report/ClientDataSet.h"

namespace platform {

namespace {

bool isIdentStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'$';
}

bool isIdentPart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

bool isNumeric(const Variant& v) {
    const Variant::Type t = v.type();
    return t == Variant::Type::Integer || t == Variant::Type::Float;
}

} // namespace

GroupExpression::GroupExpression(const QString& text) : m_text(text) {
    parse();
}

void GroupExpression::parse() {
    const QString& s = m_text;
    const int n = int(s.size());
    int i = 0;
    auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    // Reports i as it stands at the call, counted from 1: for 'AB without its closing quote the
    // scan has reached 3, so the message says position 4.
    auto fail = [&](const QString& what) {
        throw ExpressionError(QStringLiteral("Expression \"%1\": %2 at position %3").arg(s, what).arg(i + 1));
    };

    skipBlanks();
    if (i == n)
        return; // an empty expression groups nothing
    // A term must follow each "+", so "A +" ends in "term expected".
    while (true) {
        skipBlanks();
        if (i == n)
            fail(QStringLiteral("term expected"));
        Term t;
        const QChar c = s[i];
        if (c == u'\'' || c == u'"') {
            const int start = ++i;
            // The text runs to the next quote of the kind that opened it, so 'a"b' holds a"b;
            // there is no escape character.
            while (i < n && s[i] != c)
                ++i;
            if (i == n)
                fail(QStringLiteral("unterminated text"));
            t.kind = Term::Text;
            t.literal = s.mid(start, i - start);
            ++i;
        } else if (c.isDigit()) {
            const int start = i;
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            bool ok = false;
            const double d = s.mid(start, i - start).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("malformed number"));
            t.kind = Term::Number;
            t.literal = d;
        } else if (isIdentStart(c)) {
            int start = i;
            while (i < n && isIdentPart(s[i]))
                ++i;
            t.name = s.mid(start, i - start);
            // At most one qualifier is taken: in A.B.C the second dot meets the check for "+" and
            // fails at position 4.
            if (i < n && s[i] == u'.') {
                ++i;
                if (i == n || !isIdentStart(s[i]))
                    fail(QStringLiteral("field name expected after \".\""));
                start = i;
                while (i < n && isIdentPart(s[i]))
                    ++i;
                t.qualifier = t.name;
                t.name = s.mid(start, i - start);
            }
            t.kind = Term::Field;
            t.field.setName(t.name);
        } else {
            fail(QStringLiteral("unexpected \"%1\"").arg(c));
        }
        m_terms << t;
        skipBlanks();
        if (i == n)
            break;
        if (s[i] != u'+')
            fail(QStringLiteral("\"+\" expected"));
        ++i;
    }
}

QStringList GroupExpression::fieldNames() const {
    QStringList out;
    for (const Term& t : m_terms) {
        if (t.kind == Term::Field)
            out << t.name;
    }
    return out;
}

// Folds from left to right, so the order of terms matters: numbers before the first text are added
// up, those after it are appended one by one. With no terms the result is a default Variant.
Variant GroupExpression::evaluate(const ClientDataSet& dataSet) const {
    Variant result;
    bool firstTerm = true;
    for (const Term& t : m_terms) {
        Variant v;
        if (t.kind == Term::Field) {
            if (!t.qualifier.isEmpty() && t.qualifier.compare(dataSet.name(), Qt::CaseInsensitive) != 0)
                throw ExpressionError(
                    QStringLiteral("Expression \"%1\": unknown dataset \"%2\"").arg(m_text, t.qualifier));
            const int index = t.field.index(dataSet);
            if (index < 0)
                throw ExpressionError(
                    QStringLiteral("Expression \"%1\": unknown field \"%2\"").arg(m_text, t.name));
            v = dataSet.value(index);
            // A null field turns into empty text, so a "+" beside it joins instead of adding, even
            // next to a number.
            if (IsNullValue(v))
                v = QString();
        } else {
            v = t.literal;
        }
        if (firstTerm) {
            result = v;
            firstTerm = false;
        } else if (result.type() == Variant::Type::Integer && v.type() == Variant::Type::Integer) {
            result = result.toInteger() + v.toInteger();
        } else if (isNumeric(result) && isNumeric(v)) {
            result = result.toFloat() + v.toFloat();
        } else {
            result = result.toText() + v.toText();
        }
    }
    return result;
}

QString GroupExpression::evaluateText(const ClientDataSet& dataSet) const {
    const Variant v = evaluate(dataSet);
    return v.isArray() ? QString() : v.toText();
}

} // namespace platform
