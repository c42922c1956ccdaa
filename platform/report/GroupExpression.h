#pragma once

#include "platform/report/FieldBinding.h"

#include "platform/variant/Variant.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace platform {

class ClientDataSet;

// Raised for an expression that does not parse or names a field or dataset that is not there.
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The small expression language of group bands: terms joined with "+". A term is a field
// ("TA001", or qualified by the dataset's name, "ClientDataSet1.TA001"), a quoted text ('A' or
// "A") or a number. "+" adds when both sides are numbers and joins texts otherwise, so
// "ClientDataSet1.TA001 + ClientDataSet1.TA002" gives the voucher type and number side by side.
class GroupExpression {
public:
    GroupExpression() = default;
    explicit GroupExpression(const QString& text); // raises ExpressionError on a syntax error

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_terms.isEmpty(); }
    // Field names the expression reads, in order, without their dataset qualifier.
    QStringList fieldNames() const;

    // Value on the dataset's current row. Raises ExpressionError for an unknown field or dataset.
    Variant evaluate(const ClientDataSet& dataSet) const;
    QString evaluateText(const ClientDataSet& dataSet) const;

private:
    struct Term {
        enum Kind { Field, Text, Number } kind = Field;
        QString qualifier;
        QString name;
        Variant literal;
        FieldBinding field; // of name
    };
    void parse();

    QString m_text;
    QList<Term> m_terms;
};

} // namespace platform
