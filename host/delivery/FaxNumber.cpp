/*
 * Reduces a written fax number to its dial string and refuses what is not one; "+49 (30) 123-45"
 * becomes "+493012345".
 */
#include "host/delivery/FaxNumber.h"

#include "host/delivery/DeliveryError.h"

#include <QRegularExpression>

namespace delivery {

QString dialString(const QString& faxNumber) {
    static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9(][0-9 ()-]*$"));
    const QString t = faxNumber.trimmed();
    QString dial;
    for (QChar c : t) {
        if (c.isDigit() || c == QLatin1Char('+'))
            dial += c;
    }
    // At most 40 digits: longer is no telephone number.
    const qsizetype digits = dial.size() - dial.count(QLatin1Char('+'));
    // The pattern alone would let "(-)" pass, hence the digit count; it also refuses the non-ASCII
    // digits that isDigit accepts above.
    if (!pattern.match(t).hasMatch() || digits == 0 || digits > 40)
        throw FaxError(QStringLiteral("\"%1\" is not a fax number (digits, an optional leading \"+\" and the "
                                      "separators blank, \"-\", \"(\" and \")\")")
                           .arg(faxNumber));
    return dial;
}

} // namespace delivery
