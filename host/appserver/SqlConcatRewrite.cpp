#include "host/appserver/SqlConcatRewrite.h"

#include "host/appserver/SqlTokenizer.h"

#include <QHash>

namespace host {

namespace {

using Type = SqlSchema::ColumnType;

enum class FunctionResult { Text, Numeric, FirstArgument, Unknown };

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
    QList<qsizetype> ops;
    bool expectOperand = true;
    bool unaryMinus = false;

    bool empty() const { return values.isEmpty() && ops.isEmpty(); }
    void operand(Type type) {
        if (unaryMinus)
            type = Type::Numeric;
        unaryMinus = false;
        values.append(type);
        expectOperand = false;
    }
    void binary(qsizetype index) {
        ops.append(index);
        expectOperand = true;
    }

    static Type combine(SqlTokens& t, qsizetype op, Type left, Type right, int& rewrites) {
        if (t[op].text == u"+" && left == Type::Text && right == Type::Text) {
            t[op].text = QStringLiteral("||");
            ++rewrites;
            return Type::Text;
        }
        if (t[op].text == u"-" || (left == Type::Numeric && right == Type::Numeric))
            return Type::Numeric;
        return Type::Unknown;
    }

    // Folds by precedence: "||" and "*", "/", "%" inside a term, then "+" and "-" left to right.
    Type evaluate(SqlTokens& t, int& rewrites) const {
        if (values.isEmpty())
            return Type::Unknown;
        Type acc = Type::Unknown;
        qsizetype pendingAdd = -1;
        bool haveAcc = false;
        Type term = values[0];
        bool mul = false;
        bool cat = false;
        auto closeTerm = [&] {
            const Type tt = mul ? Type::Numeric : cat ? Type::Text : term;
            acc = haveAcc ? combine(t, pendingAdd, acc, tt, rewrites) : tt;
            haveAcc = true;
        };
        for (qsizetype k = 0; k < ops.size(); ++k) {
            const QString& op = t[ops[k]].text;
            const Type next = k + 1 < values.size() ? values[k + 1] : Type::Unknown;
            if (op == u"+" || op == u"-") {
                closeTerm();
                pendingAdd = ops[k];
                term = next;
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
            const qsizetype next = tok.text == u"*" ? i + 1 : operand(i, e, type);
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
            expr.operand(type);
            i = next;
        }
        finish();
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

    // Reads one value starting at i; answers the index after it, or -1 when i starts no value.
    qsizetype operand(qsizetype i, qsizetype e, Type& type) {
        const SqlToken& tok = m_t[i];
        const bool call = i + 1 < e && m_t[i + 1].isOperator(u"(");
        type = Type::Unknown;
        if (tok.isOperator(u"(")) {
            const qsizetype close = closeOf(i, e);
            type = range(i + 1, close);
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
            for (qsizetype j = i; j < e; ++j) {
                if (m_t[j].isOperator(u"(")) {
                    j = closeOf(j, e);
                } else if (m_t[j].isKeyword(u"CASE")) {
                    ++depth;
                } else if (m_t[j].isKeyword(u"END") && --depth == 0) {
                    range(i + 1, j);
                    return j + 1;
                }
            }
            throw SqlError(QStringLiteral("CASE without END at offset %1").arg(tok.position), tok.position);
        }
        if (call && tok.isName() &&
            (!isReservedWord(tok) || tok.isKeyword(u"LEFT") || tok.isKeyword(u"RIGHT") ||
             tok.isKeyword(u"EXISTS"))) {
            const qsizetype close = closeOf(i + 1, e);
            Type first = Type::Unknown;
            qsizetype argStart = i + 2;
            bool firstArg = true;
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

int rewriteConcatenation(SqlTokens& compact, const SqlScope& scope) {
    ConcatPass pass(compact, scope);
    pass.range(0, compact.size());
    return pass.rewrites();
}

} // namespace host
