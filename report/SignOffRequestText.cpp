/*
 * Supplies the text pieces of a sign-off request: the key field names read from a layout's group
 * expression, and the element that carries one voucher's key values.
 */
#include "report/SignOffRequestText.h"

#include "runtime/Conditions.h"

namespace report {

QStringList GroupKeyFields(const QString& expression) {
    QStringList fields;
    const QString text = expression.trimmed();
    if (text.isEmpty())
        return fields;
    for (const QString& part : text.split(QLatin1Char('+'))) {
        const qsizetype dot = part.indexOf(QLatin1Char('.'));
        // A part without a "." still adds an empty entry, so positions in the list match the parts
        // of the expression.
        fields << (dot < 0 ? QString() : part.mid(dot + 1).trimmed());
    }
    return fields;
}

QString SignOffFormElement(const QStringList& keys) {
    QString element = QStringLiteral(" <Form qmProgramID='' ") + QStringLiteral(" qmFormType=") +
                      runtime::QuotedSql(keys.value(0)) + QLatin1Char(' ') + QStringLiteral(" qmSheetNo =") +
                      runtime::QuotedSql(keys.value(1)) + QLatin1Char(' ');
    if (keys.size() <= 2) {
        element += QStringLiteral(" qmParameter3='' ") + QStringLiteral(" qmParameter4='' ");
    } else {
        // j is the number in the attribute name, so the value is one place lower. Three keys write
        // qmParameter3 alone, and a fifth key is ignored.
        for (int j = 3; j <= keys.size() && j <= 4; ++j)
            element +=
                QStringLiteral(" qmParameter%1=").arg(j) + runtime::QuotedSql(keys[j - 1]) + QLatin1Char(' ');
    }
    return element + QStringLiteral("/> ") + QStringLiteral("\r\n");
}

} // namespace report
