/*
 * Turns "+" into "||" where both sides are known to be texts, so that a dialect which joins
 * strings with "+" gives the same result in one that would add them. The walk splits the tokens
 * into arithmetic expressions, finds the type of each value from literals, functions, casts and
 * the columns of the scope, and then folds each expression by precedence. Where a text meets a
 * CASE or sub-query of unknown type it raises SqlError; other doubtful "+" signs stay as they are.
 */
#include "host/appserver/SqlConcatRewrite.h"

#include "host/appserver/SqlTokenizer.h"

#include <QHash>

namespace host {

namespace {

using Type = SqlSchema::ColumnType;

// FirstArgument is for functions that hand back one of their arguments: the type of the first
// stands for the result.
enum class FunctionResult { Text, Numeric, FirstArgument, Unknown };

// A function missing from the table answers Unknown, which leaves a "+" beside it unchanged.
FunctionResult functionResult(const QString& name) {
    static const QHash<QString, FunctionResult> table = [] {
        QHash<QString, FunctionResult> t;
        for (auto f :
             {"UPPER", "LOWER",     "TRIM",     "LTRIM",  "RTRIM",  "SUBSTR",   "SUBSTRING",   "REPLACE",
              "LEFT",  "RIGHT",     "CHAR",     "CONCAT", "PRINTF", "FORMAT",   "QUOTE",       "HEX",
              "SPACE", "REPLICATE", "STRFTIME", "DATE",   "TIME",   "DATETIME", "GROUP_CONCAT"})
            t.insert(QString::fromLatin1(f), FunctionResult::Text);
        for (auto f : {"ABS", "ROUND", "LENGTH", "LEN", "COUNT", "SUM", "AVG", "TOTAL", "INSTR", "CHARINDEX",
                       "JULIANDAY", "RANDOM", "UNICODE"})
            t.insert(QString::fromLatin1(f), FunctionResult::Numeric);
        for (auto f : {"COALESCE", "IFNULL", "ISNULL", "NULLIF", "MAX", "MIN"})
            t.insert(QString::fromLatin1(f), FunctionResult::FirstArgument);
        return t;
    }();
    return table.value(name.toUpper(), FunctionResult::Unknown);
}

bool isArithmetic(const SqlToken& t) {
    return t.kind == SqlToken::Kind::Operator && (t.text == u"+" || t.text == u"-" || t.text == u"*" ||
                                                  t.text == u"/" || t.text == u"%" || t.text == u"||");
}

// One arithmetic expression: values[k] and values[k + 1] stand on both sides of ops[k].
struct Expression {
    QList<Type> values;
    QList<bool> opaque; // a CASE or sub-query whose type could not be told
    QList<qsizetype> ops;
    // Tells a sign from a binary operator: in "A - -1" the second "-" arrives while a value is
    // still due.
    bool expectOperand = true;
    bool unaryMinus = false;

    bool empty() const { return values.isEmpty() && ops.isEmpty(); }
    void operand(Type type, bool unknownResult) {
        // A leading minus makes even a text a number, so -NAME + 'A' is not taken for a join.
        if (unaryMinus)
            type = Type::Numeric;
        unaryMinus = false;
        values.append(type);
        opaque.append(unknownResult && type == Type::Unknown);
        expectOperand = false;
    }
    void binary(qsizetype index) {
        ops.append(index);
        expectOperand = true;
    }

    // Text + Text becomes "||" and stays Text; a "-", or two numbers, give Numeric. A text beside
    // a plain column of unknown type keeps its "+" and gives Unknown, while a text beside an
    // opaque side raises.
    static Type combine(SqlTokens& t, qsizetype op, Type left, Type right, bool opaqueSide, int& rewrites) {
        if (t[op].text == u"+" && left == Type::Text && right == Type::Text) {
            t[op].text = QStringLiteral("||");
            ++rewrites;
            return Type::Text;
        }
        if (t[op].text == u"-" || (left == Type::Numeric && right == Type::Numeric))
            return Type::Numeric;
        // Adding would turn the text into a number and lose it; joining might not be what was meant.
        if (opaqueSide && t[op].text == u"+" && (left == Type::Text || right == Type::Text))
            throw SqlError(
                QStringLiteral("Cannot tell whether \"+\" at offset %1 adds numbers or joins texts: one "
                               "side is a text, the other of unknown type; write \"||\" or CAST the "
                               "other side")
                    .arg(t[op].position),
                t[op].position);
        return Type::Unknown;
    }

    // Folds by precedence: "||" and "*", "/", "%" inside a term, then "+" and "-" left to right.
    Type evaluate(SqlTokens& t, int& rewrites) const {
        if (values.isEmpty())
            return Type::Unknown;
        Type acc = Type::Unknown;
        bool accOpaque = false;
        // The "+" or "-" that still waits for its right-hand term; it can be judged only once that
        // term is closed.
        qsizetype pendingAdd = -1;
        bool haveAcc = false;
        Type term = values[0];
        bool termOpaque = opaque[0];
        bool mul = false;
        bool cat = false;
        auto closeTerm = [&] {
            // In SQLite "||" binds tighter than "*", so a term with both ends in arithmetic; mul
            // is therefore tested before cat.
            const Type tt = mul ? Type::Numeric : cat ? Type::Text : term;
            const bool ttOpaque = !mul && !cat && termOpaque;
            if (haveAcc) {
                acc = combine(t, pendingAdd, acc, tt, accOpaque || ttOpaque, rewrites);
                accOpaque = false;
            } else {
                acc = tt;
                accOpaque = ttOpaque;
            }
            haveAcc = true;
        };
        // Take NAME + '-' + CODE, all texts: the first "+" closes NAME, the second closes '-' and
        // turns the first into "||", and the closeTerm() after the loop turns the second. In QTY *
        // 2 + 1 the term QTY * 2 closes as Numeric and nothing is rewritten.
        for (qsizetype k = 0; k < ops.size(); ++k) {
            const QString& op = t[ops[k]].text;
            const Type next = k + 1 < values.size() ? values[k + 1] : Type::Unknown;
            if (op == u"+" || op == u"-") {
                closeTerm();
                pendingAdd = ops[k];
                term = next;
                termOpaque = k + 1 < opaque.size() && opaque[k + 1];
                mul = cat = false;
            } else if (op == u"||") {
                cat = true;
            } else {
                mul = true;
            }
        }
        closeTerm();
        return acc;
    }
};

// range() splits tokens into expressions and operand() reads one value, calling back into range()
// for what lies in parentheses, arguments and CASE branches. Inner "+" signs are thus settled
// before the outer one that needs their type. Only the text of tokens changes, never their number,
// so indexes stay valid during the walk.
class ConcatPass {
public:
    ConcatPass(SqlTokens& t, const SqlScope& scope) : m_t(t), m_scope(scope) {}

    // Walks [b, e); answers the type of the range when it is one arithmetic expression.
    Type range(qsizetype b, qsizetype e) {
        Expression expr;
        int expressions = 0;
        bool boundary = false;
        Type last = Type::Unknown;
        auto finish = [&] {
            if (!expr.empty()) {
                ++expressions;
                last = expr.evaluate(m_t, m_rewrites);
            }
            expr = Expression();
        };
        qsizetype i = b;
        while (i < e) {
            const SqlToken& tok = m_t[i];
            // A "*" where a value is due is the star of SELECT * or COUNT(*), not a
            // multiplication; it is read below as a value of unknown type.
            if (isArithmetic(tok) && !(expr.expectOperand && tok.text == u"*")) {
                if (!expr.expectOperand) {
                    expr.binary(i);
                } else if (tok.text == u"-") {
                    expr.unaryMinus = true;
                } else if (tok.text != u"+") { // an operator with no left operand: not an expression
                    boundary = true;
                    finish();
                }
                ++i;
                continue;
            }
            Type type = Type::Unknown;
            bool unknownResult = false;
            const qsizetype next = tok.text == u"*" ? i + 1 : operand(i, e, type, unknownResult);
            if (next < 0) { // a keyword, comparison or separator
                boundary = true;
                finish();
                ++i;
                continue;
            }
            if (!expr.expectOperand) { // two values side by side, as in "expr alias"
                boundary = true;
                finish();
            }
            expr.operand(type, unknownResult);
            i = next;
        }
        finish();
        // "NAME + 'A'" answers Text. "NAME = 'A'" and "NAME N" each hold two expressions and a
        // boundary and answer Unknown, but their parts have been evaluated all the same.
        return (expressions == 1 && !boundary) ? last : Type::Unknown;
    }

    int rewrites() const { return m_rewrites; }

private:
    qsizetype closeOf(qsizetype open, qsizetype e) const {
        const qsizetype close = matchingParen(m_t, open);
        if (close < 0 || close >= e)
            throw SqlError(QStringLiteral("Unbalanced parenthesis at offset %1").arg(m_t[open].position),
                           m_t[open].position);
        return close;
    }

    // A scalar sub-query from its SELECT keyword to its closing parenthesis: the type of its one
    // result column.
    Type subQuery(qsizetype select, qsizetype close) {
        // The select list ends at the first FROM outside parentheses, or at the closing one when
        // there is no FROM. A comma before that means several columns, and so no single type.
        qsizetype listEnd = close;
        bool single = true;
        for (qsizetype j = select + 1; j < close; ++j) {
            if (m_t[j].isOperator(u"(")) {
                j = closeOf(j, close + 1);
            } else if (m_t[j].isKeyword(u"FROM")) {
                listEnd = j;
                break;
            } else if (m_t[j].isOperator(u",")) {
                single = false;
            }
        }
        qsizetype itemBegin = select + 1;
        if (itemBegin < listEnd &&
            (m_t[itemBegin].isKeyword(u"DISTINCT") || m_t[itemBegin].isKeyword(u"ALL")))
            ++itemBegin;
        qsizetype itemEnd = listEnd;
        // In "NAME AS N" the AS would act as a boundary and hide that the column is a text, so the
        // alias is left to the second range() call, which walks the rest for its rewrites.
        if (itemEnd - 2 > itemBegin && m_t[itemEnd - 2].isKeyword(u"AS"))
            itemEnd -= 2;
        const Type item = range(itemBegin, itemEnd);
        range(itemEnd, close);
        return single ? item : Type::Unknown;
    }

    // The inside of CASE ... END: the type its results agree on (NULL results aside).
    Type caseResult(qsizetype b, qsizetype end) {
        QList<Type> results;
        qsizetype segment = b;
        bool result = false;
        int depth = 0;
        // k also visits end, so END closes the last segment as WHEN, THEN and ELSE close the
        // others. WHEN X = 1 THEN 'A' ELSE NULL gives an empty segment, X = 1, 'A' and NULL; only
        // 'A' counts, so the CASE is Text.
        for (qsizetype k = b; k <= end; ++k) {
            if (k < end) {
                if (m_t[k].isOperator(u"(")) {
                    k = closeOf(k, end + 1);
                    continue;
                }
                // A nested CASE is stepped over, so its WHEN and THEN do not cut this one; range()
                // reaches it as part of its segment.
                if (m_t[k].isKeyword(u"CASE")) {
                    ++depth;
                    continue;
                }
                if (m_t[k].isKeyword(u"END")) {
                    --depth;
                    continue;
                }
                if (depth > 0 ||
                    !(m_t[k].isKeyword(u"WHEN") || m_t[k].isKeyword(u"THEN") || m_t[k].isKeyword(u"ELSE")))
                    continue;
            }
            const Type t = range(segment, k);
            const bool null = k - segment == 1 && m_t[segment].isKeyword(u"NULL");
            if (result && !null)
                results.append(t);
            result = k < end && (m_t[k].isKeyword(u"THEN") || m_t[k].isKeyword(u"ELSE"));
            segment = k + 1;
        }
        if (results.isEmpty())
            return Type::Unknown;
        for (Type t : results)
            if (t != results.first())
                return Type::Unknown;
        return results.first();
    }

    // Reads one value starting at i; answers the index after it, or -1 when i starts no value.
    // `unknownResult` tells a CASE or sub-query, whose type is worth a refusal when it cannot be told.
    qsizetype operand(qsizetype i, qsizetype e, Type& type, bool& unknownResult) {
        const SqlToken& tok = m_t[i];
        const bool call = i + 1 < e && m_t[i + 1].isOperator(u"(");
        type = Type::Unknown;
        if (tok.isOperator(u"(")) {
            const qsizetype close = closeOf(i, e);
            // A parenthesised expression passes its type outward, so ('A' + NAME) + 'B' is joined
            // twice if NAME is a text. A list such as ('A', 'B') is Unknown because of its comma.
            unknownResult = i + 1 < close && m_t[i + 1].isKeyword(u"SELECT");
            type = unknownResult ? subQuery(i + 1, close) : range(i + 1, close);
            return close + 1;
        }
        if (tok.kind == SqlToken::Kind::String) {
            type = Type::Text;
            return i + 1;
        }
        if (tok.kind == SqlToken::Kind::Number) {
            type = Type::Numeric;
            return i + 1;
        }
        if (tok.isKeyword(u"NULL"))
            return i + 1;
        if (tok.isKeyword(u"CAST") && call) {
            const qsizetype close = closeOf(i + 1, e);
            qsizetype as = -1;
            // Skipping parentheses finds the AS of this CAST, not that of an inner one, as in
            // CAST(CAST(X AS TEXT) AS INTEGER).
            for (qsizetype j = i + 2; j < close; ++j) {
                if (m_t[j].isOperator(u"("))
                    j = closeOf(j, close + 1);
                else if (m_t[j].isKeyword(u"AS"))
                    as = j;
            }
            if (as < 0)
                throw SqlError(QStringLiteral("CAST without AS at offset %1").arg(tok.position),
                               tok.position);
            range(i + 2, as);
            const Type target = SqlSchema::typeOfDeclaration(renderTokens(m_t, as + 1, close));
            type = target == Type::Blob ? Type::Unknown : target;
            return close + 1;
        }
        if (tok.isKeyword(u"CASE")) {
            int depth = 0;
            // The scan starts on the CASE itself, which takes depth to 1; the END that brings it
            // back to 0 is the matching one.
            for (qsizetype j = i; j < e; ++j) {
                if (m_t[j].isOperator(u"(")) {
                    j = closeOf(j, e);
                } else if (m_t[j].isKeyword(u"CASE")) {
                    ++depth;
                } else if (m_t[j].isKeyword(u"END") && --depth == 0) {
                    type = caseResult(i + 1, j);
                    unknownResult = true;
                    return j + 1;
                }
            }
            throw SqlError(QStringLiteral("CASE without END at offset %1").arg(tok.position), tok.position);
        }
        // LEFT and RIGHT are also join words and count as functions only before "(". A reserved
        // word such as IN falls through to -1, and the parenthesis after it is then read as a
        // value of its own.
        if (call && tok.isName() &&
            (!isReservedWord(tok) || tok.isKeyword(u"LEFT") || tok.isKeyword(u"RIGHT") ||
             tok.isKeyword(u"EXISTS"))) {
            const qsizetype close = closeOf(i + 1, e);
            Type first = Type::Unknown;
            qsizetype argStart = i + 2;
            bool firstArg = true;
            // The closing parenthesis ends the last argument as a comma ends the others. Arguments
            // are walked whatever the function is, so the "+" in UPPER(NAME + 'A') is also
            // handled.
            for (qsizetype j = i + 2; j <= close; ++j) {
                if (j < close && m_t[j].isOperator(u"(")) {
                    j = closeOf(j, close + 1);
                } else if (j == close || m_t[j].isOperator(u",")) {
                    const Type argType = range(argStart, j);
                    if (firstArg)
                        first = argType;
                    firstArg = false;
                    argStart = j + 1;
                }
            }
            switch (tok.isKeyword(u"EXISTS") ? FunctionResult::Numeric : functionResult(tok.name())) {
            case FunctionResult::Text:
                type = Type::Text;
                break;
            case FunctionResult::Numeric:
                type = Type::Numeric;
                break;
            case FunctionResult::FirstArgument:
                type = first;
                break;
            case FunctionResult::Unknown:
                break;
            }
            return close + 1;
        }
        if (tok.isName() && !isReservedWord(tok)) {
            QStringList parts{tok.name()};
            qsizetype j = i + 1;
            bool star = false;
            while (j + 1 < e && m_t[j].isOperator(u".") &&
                   (m_t[j + 1].isName() || m_t[j + 1].isOperator(u"*"))) {
                star = m_t[j + 1].isOperator(u"*");
                parts.append(m_t[j + 1].name());
                j += 2;
                if (star)
                    break;
            }
            if (!star) {
                // Of S.ADMTS.TS015 the last part is the column and ADMTS the qualifier; a bare
                // TS015 is resolved with an empty one.
                const QString qualifier = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
                const Type t = m_scope.resolve(qualifier, parts.last()).type;
                type = t == Type::Blob ? Type::Unknown : t;
            }
            return j;
        }
        return -1;
    }

    SqlTokens& m_t;
    const SqlScope& m_scope;
    int m_rewrites = 0;
};

} // namespace

// Changes the tokens in place and answers how many "+" became "||". Neighbours are looked up
// directly at i + 1, so no blanks may stand as tokens between them. When it raises, some operators
// may already be rewritten.
int rewriteConcatenation(SqlTokens& compact, const SqlScope& scope) {
    ConcatPass pass(compact, scope);
    pass.range(0, compact.size());
    return pass.rewrites();
}

} // namespace host
