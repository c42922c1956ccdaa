/*
 * Cuts an SQL text into tokens that cover it without gaps, and turns token lists back into text.
 * tokenizeSql picks a branch by the current character and throws SqlError when none fits. Its full
 * list can go through joinTokens unchanged, or through compactTokens, which drops whitespace and
 * comments but leaves a mark that renderTokens writes as one blank. matchingParen looks only at
 * operator tokens, so it works on either list.
 */
#include "host/appserver/SqlTokenizer.h"

namespace host {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Tried before the single characters, so "<=" becomes one token and not "<" and "=". A "!" is
// accepted only as part of "!=".
const QStringList& twoCharOperators() {
    static const QStringList ops = {QStringLiteral("||"), QStringLiteral("<>"), QStringLiteral("!="),
                                    QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("=="),
                                    QStringLiteral("<<"), QStringLiteral(">>")};
    return ops;
}

bool isSingleOperator(QChar c) {
    return QStringView(u"(),.;+-*/%=<>&|~").contains(c);
}

} // namespace

QString SqlToken::name() const {
    if (kind == Kind::QuotedIdentifier) {
        const QChar close = text.back();
        QString inner = text.mid(1, text.size() - 2);
        // Undoes the doubling of the quote character: the identifier "a""b" is named a"b.
        // Bracketed names know no doubling, so their inner text is taken as it is.
        if (close != QLatin1Char(']'))
            inner.replace(QString(2, close), QString(close));
        return inner;
    }
    if (companyTable)
        return text.mid(2);
    return text;
}

QString joinTokens(const SqlTokens& tokens, qsizetype begin, qsizetype end) {
    // A negative or too large end means up to the last token.
    if (end < 0 || end > tokens.size())
        end = tokens.size();
    QString out;
    for (qsizetype i = begin; i < end; ++i)
        out += tokens[i].text;
    return out;
}

SqlTokens compactTokens(const SqlTokens& tokens) {
    SqlTokens out;
    bool space = false;
    for (const SqlToken& t : tokens) {
        if (t.isSpace()) {
            space = true;
            continue;
        }
        SqlToken c = t;
        // Several spaces and comments in a row leave a single mark, and the first token never gets
        // one.
        c.spaceBefore = space && !out.isEmpty();
        out.append(c);
        space = false;
    }
    return out;
}

QString renderTokens(const SqlTokens& compact, qsizetype begin, qsizetype end) {
    if (end < 0 || end > compact.size())
        end = compact.size();
    QString out;
    for (qsizetype i = begin; i < end; ++i) {
        const QString& text = compact[i].text;
        // A rewritten token ("2$$T" resolved to "2main.T") must not run into the one before it:
        // a word or a number goes on with whatever letters or digits follow it.
        const bool fuses = i > begin && !text.isEmpty() && isWordChar(text.front()) &&
                           (compact[i - 1].kind == SqlToken::Kind::Number || isWordChar(out.back()));
        // The first token of the range gets no blank even when it carries the mark, so a part can
        // be rendered on its own.
        if (i > begin && (compact[i].spaceBefore || fuses))
            out += QLatin1Char(' ');
        out += text;
    }
    return out;
}

SqlTokens tokenizeSql(const QString& sql) {
    SqlTokens tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // `end` is exclusive. The slice keeps quotes and the "$$" prefix; SqlToken::name() strips them
    // later.
    auto push = [&](SqlToken::Kind kind, qsizetype start, qsizetype end, bool company = false) {
        tokens.append(SqlToken{kind, sql.mid(start, end - start), int(start), company});
    };
    while (i < n) {
        const qsizetype start = i;
        const QChar c = sql[i];
        if (c.isSpace()) {
            while (i < n && sql[i].isSpace())
                ++i;
            push(SqlToken::Kind::Whitespace, start, i);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            // The line break is left out of the comment and becomes part of the next whitespace
            // token.
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            push(SqlToken::Kind::Comment, start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype close = sql.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                throw SqlError(QStringLiteral("Unterminated comment at offset %1").arg(start), int(start));
            i = close + 2;
            push(SqlToken::Kind::Comment, start, i);
        } else if (c == QLatin1Char('\'')) {
            ++i;
            for (;;) {
                if (i >= n)
                    throw SqlError(QStringLiteral("Unterminated string literal at offset %1").arg(start),
                                   int(start));
                if (sql[i] == QLatin1Char('\'')) {
                    // A doubled quote is skipped as a pair, so 'it''s' is one token. A backslash
                    // has no special meaning here.
                    if (i + 1 < n && sql[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            push(SqlToken::Kind::String, start, i);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            for (;;) {
                if (i >= n)
                    throw SqlError(QStringLiteral("Unterminated quoted identifier at offset %1").arg(start),
                                   int(start));
                if (sql[i] == close) {
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            // Two characters are just the opening and closing quote, with no name between them.
            if (i - start == 2)
                throw SqlError(QStringLiteral("Empty quoted identifier at offset %1").arg(start), int(start));
            push(SqlToken::Kind::QuotedIdentifier, start, i);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            // For ".5" this loop takes nothing and the point is read below; "1." passes as well.
            while (i < n && sql[i].isDigit())
                ++i;
            if (i < n && sql[i] == QLatin1Char('.')) {
                ++i;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E'))) {
                // Looks ahead with j and moves i only when a digit follows, so "1e+5" is one
                // number. For "1e" i stays on the "e", which the check below then refuses.
                qsizetype j = i + 1;
                if (j < n && (sql[j] == QLatin1Char('+') || sql[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && sql[j].isDigit()) {
                    i = j;
                    while (i < n && sql[i].isDigit())
                        ++i;
                }
            }
            // Refuses "12abc", but "2$$T" passes as a number and a word, because "$" is no word
            // character.
            if (i < n && isWordChar(sql[i]))
                throw SqlError(QStringLiteral("Malformed number at offset %1").arg(start), int(start));
            push(SqlToken::Kind::Number, start, i);
        } else if (c == QLatin1Char('$') && i + 2 < n && sql[i + 1] == QLatin1Char('$') &&
                   isWordStart(sql[i + 2])) {
            // Steps over the prefix, which isWordChar would not accept. "$$" without a letter or
            // underscore after it matches no branch and ends in the error at the bottom.
            i += 2;
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(SqlToken::Kind::Word, start, i, true);
        } else if (isWordStart(c)) {
            while (i < n && isWordChar(sql[i]))
                ++i;
            push(SqlToken::Kind::Word, start, i);
        } else if (i + 1 < n && twoCharOperators().contains(sql.mid(i, 2))) {
            i += 2;
            push(SqlToken::Kind::Operator, start, i);
        } else if (isSingleOperator(c)) {
            ++i;
            push(SqlToken::Kind::Operator, start, i);
        } else {
            throw SqlError(QStringLiteral("Unexpected character '%1' at offset %2").arg(c).arg(start),
                           int(start));
        }
    }
    return tokens;
}

QList<qsizetype> significantTokens(const SqlTokens& tokens) {
    QList<qsizetype> out;
    for (qsizetype i = 0; i < tokens.size(); ++i)
        if (!tokens[i].isSpace())
            out.append(i);
    return out;
}

// `open` must be the index of a "(", since the depth is counted from there. In "( a ( b ) c )" the
// depth goes 1, 2, 1, 0, so open 0 gives 6. Parentheses inside strings are part of the string
// token and do not count.
qsizetype matchingParen(const SqlTokens& tokens, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (tokens[i].isOperator(u"("))
            ++depth;
        else if (tokens[i].isOperator(u")") && --depth == 0)
            return i;
    }
    return -1;
}

} // namespace host
