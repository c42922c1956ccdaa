/*
 * Turns a user's filter text into an SQL condition with bound parameters by recursive descent.
 * FilterParser keeps one token of lookahead in m_tok; advance() replaces it, and the grammar
 * methods test it to choose a branch, from disjunction() through conjunction() and factor() down
 * to comparison(). Each returns its piece of SQL, while the values go into m_params in the order
 * their question marks are written, so the two must stay in step. The first error raises
 * TableError and ends the parse.
 */
#include "platform/localdb/TableFilter.h"

#include "platform/localdb/TableError.h"

namespace platform {

// Doubling an embedded quote keeps it inside the identifier: a"b becomes "a""b".
QString quotedIdentifier(const QString& name) {
    QString s = name;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

namespace {

// The field at is the zero-based offset where the token starts, and error positions are derived
// from it. A default Token is End, which is what advance() leaves once the source is used up.
struct Token {
    enum Kind { End, Name, Text, Number, Operator, Open, Close } kind = End;
    QString text;
    int at = 0;
};

// Good for a single parse(): position and parameters are not reset. The constructor already reads
// the first token, so construction itself can raise TableError.
class FilterParser {
public:
    FilterParser(const QString& filter, const QStringList& columns) : m_src(filter), m_columns(columns) {
        advance();
    }

    CompiledFilter parse() {
        CompiledFilter out;
        out.sql = disjunction();
        // A complete condition must use up the text: in a = 1 b = 2 the b is left over, since only
        // AND or OR could continue.
        if (m_tok.kind != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        out.parameters = m_params;
        return out;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw TableError(QStringLiteral("The filter \"%1\" cannot be used: %2 at position %3")
                             .arg(m_src, what)
                             .arg(m_tok.at + 1));
    }

    bool keyword(const char* word) const {
        return m_tok.kind == Token::Name && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    void advance() {
        while (m_pos < m_src.size() && m_src.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token{};
        m_tok.at = int(m_pos);
        if (m_pos >= m_src.size())
            return;
        const QChar c = m_src.at(m_pos);
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok.kind = c == QLatin1Char('(') ? Token::Open : Token::Close;
            m_tok.text = c;
            ++m_pos;
        } else if (c == QLatin1Char('\'')) {
            m_tok.kind = Token::Text;
            ++m_pos;
            // Two quotes in a row stand for one, and a single quote ends the text: 'it''s' gives
            // it's.
            for (;;) {
                if (m_pos >= m_src.size())
                    fail(QStringLiteral("a text is not closed"));
                if (m_src.at(m_pos) == QLatin1Char('\'')) {
                    if (m_pos + 1 < m_src.size() && m_src.at(m_pos + 1) == QLatin1Char('\'')) {
                        m_tok.text += QLatin1Char('\'');
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                m_tok.text += m_src.at(m_pos++);
            }
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = m_src.indexOf(QLatin1Char(']'), m_pos);
            if (close < 0)
                fail(QStringLiteral("a field name in brackets is not closed"));
            m_tok.kind = Token::Name;
            m_tok.text = m_src.mid(m_pos + 1, close - m_pos - 1).trimmed();
            m_pos = close + 1;
        } else if (c.isDigit() ||
                   ((c == QLatin1Char('-') || c == QLatin1Char('.')) && m_pos + 1 < m_src.size() &&
                    (m_src.at(m_pos + 1).isDigit() || m_src.at(m_pos + 1) == QLatin1Char('.')))) {
            m_tok.kind = Token::Number;
            qsizetype end = m_pos + 1;
            // Digits and points are collected without judging them: 1.2.3 becomes one token, which
            // comparison() then rejects as no number.
            while (end < m_src.size() && (m_src.at(end).isDigit() || m_src.at(end) == QLatin1Char('.')))
                ++end;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            m_pos = end;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype end = m_pos + 1;
            while (end < m_src.size() &&
                   (m_src.at(end).isLetterOrNumber() || m_src.at(end) == QLatin1Char('_')))
                ++end;
            m_tok.kind = Token::Name;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            m_pos = end;
        } else if (QStringLiteral("=<>!").contains(c)) {
            m_tok.kind = Token::Operator;
            qsizetype end = m_pos + 1;
            // A following = or > is taken along and the pair checked against the list, so <= and
            // <> come out whole while => is an unknown operator.
            if (end < m_src.size() && QStringLiteral("=>").contains(m_src.at(end)))
                ++end;
            m_tok.text = m_src.mid(m_pos, end - m_pos);
            m_pos = end;
            static const QStringList ops{"=", "<>", "!=", "<", ">", "<=", ">="};
            if (!ops.contains(m_tok.text))
                fail(QStringLiteral("unknown operator \"%1\"").arg(m_tok.text));
        } else {
            m_tok.text = c;
            fail(QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }

    // AND binds tighter than OR both here and in SQL, so a = 1 OR b = 2 AND c = 3 keeps its
    // grouping without added brackets.
    QString disjunction() {
        QString sql = conjunction();
        while (keyword("OR")) {
            advance();
            sql += QStringLiteral(" OR ") + conjunction();
        }
        return sql;
    }

    QString conjunction() {
        QString sql = factor();
        while (keyword("AND")) {
            advance();
            sql += QStringLiteral(" AND ") + factor();
        }
        return sql;
    }

    QString factor() {
        // Each bracket or NOT recurses, so the cap bounds the use of the stack. 63 brackets around
        // a comparison reach depth 64 and pass; one more fails.
        if (++m_depth > 64)
            fail(QStringLiteral("the filter is nested too deeply"));
        QString sql;
        if (keyword("NOT")) {
            advance();
            sql = QStringLiteral("NOT ") + factor();
        } else if (m_tok.kind == Token::Open) {
            advance();
            sql = QLatin1Char('(') + disjunction() + QLatin1Char(')');
            if (m_tok.kind != Token::Close)
                fail(QStringLiteral("\")\" expected"));
            advance();
        } else {
            sql = comparison();
        }
        --m_depth;
        return sql;
    }

    QString column() {
        if (m_tok.kind != Token::Name || keyword("AND") || keyword("OR") || keyword("NOT"))
            fail(QStringLiteral("a field name expected"));
        // The table's own spelling is returned, not the user's, so only the name of a known column
        // reaches the SQL.
        for (const QString& c : m_columns) {
            if (c.compare(m_tok.text, Qt::CaseInsensitive) == 0) {
                advance();
                return quotedIdentifier(c);
            }
        }
        fail(QStringLiteral("the table has no field \"%1\"").arg(m_tok.text));
    }

    QString comparison() {
        const QString field = column();
        if (keyword("IS")) {
            advance();
            bool negated = false;
            if (keyword("NOT")) {
                negated = true;
                advance();
            }
            if (!keyword("NULL"))
                fail(QStringLiteral("NULL expected"));
            advance();
            // The brackets make a NOT that factor() puts in front cover the whole comparison.
            return QStringLiteral("(%1 IS %2NULL)").arg(field, negated ? QStringLiteral("NOT ") : QString());
        }
        if (m_tok.kind != Token::Operator)
            fail(QStringLiteral("a comparison expected"));
        QString op = m_tok.text == QLatin1String("!=") ? QStringLiteral("<>") : m_tok.text;
        advance();
        QVariant value;
        if (m_tok.kind == Token::Text) {
            QString text = m_tok.text;
            // Only = and <> give a closing star its meaning; after < or > it is an ordinary
            // character. 'AB*' binds the pattern AB*, and '5?*' binds 5[?]*, so that the question
            // mark matches only itself.
            if ((op == QLatin1String("=") || op == QLatin1String("<>")) && text.endsWith(QLatin1Char('*'))) {
                text.chop(1);
                // GLOB compares with regard to case, as the filter does; its wildcards are escaped.
                QString pattern;
                for (const QChar ch : text)
                    pattern += (ch == QLatin1Char('*') || ch == QLatin1Char('?') || ch == QLatin1Char('['))
                                   ? QStringLiteral("[%1]").arg(ch)
                                   : QString(ch);
                m_params.append(pattern + QLatin1Char('*'));
                advance();
                return QStringLiteral("(%1 %2GLOB ?)")
                    .arg(field, op == QLatin1String("<>") ? QStringLiteral("NOT ") : QString());
            }
            value = text;
        } else if (m_tok.kind == Token::Number) {
            bool ok = false;
            const double d = m_tok.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("\"%1\" is no number").arg(m_tok.text));
            // A whole number that fits 64 bits is bound as an integer, so 12 stays 12; 1.5, or
            // more digits than fit, is bound as a double.
            const qlonglong n = m_tok.text.toLongLong(&ok);
            value = ok ? QVariant(n) : QVariant(d);
        } else {
            fail(QStringLiteral("a value expected"));
        }
        m_params.append(value);
        advance();
        return QStringLiteral("(%1 %2 ?)").arg(field, op);
    }

    QString m_src;
    QStringList m_columns;
    qsizetype m_pos = 0;
    Token m_tok;
    QVariantList m_params;
    int m_depth = 0;
};

} // namespace

CompiledFilter compileTableFilter(const QString& filter, const QStringList& columns) {
    // A blank filter gives an empty sql and no parameters, so a caller must leave the condition
    // out then.
    if (filter.trimmed().isEmpty())
        return {};
    return FilterParser(filter, columns).parse();
}

} // namespace platform
