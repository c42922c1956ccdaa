// Fax numbers as users type them: either refused with FaxError, or a dial string of an optional
// leading "+" and at most 40 digits, the digits of the number in order, that is itself a valid
// fax number giving the same dial string.
#include "FuzzSupport.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/FaxNumber.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString number = fuzz::text(data, size);
    QString dial;
    try {
        dial = delivery::dialString(number);
    } catch (const delivery::FaxError&) {
        return 0;
    }
    static const QRegularExpression shape(QStringLiteral("^\\+?[0-9]{1,40}$"));
    if (!shape.match(dial).hasMatch())
        fuzz::fail(QStringLiteral("\"%1\" gives the dial string \"%2\"").arg(number, dial));
    QString digits;
    for (QChar c : number)
        if (c >= u'0' && c <= u'9')
            digits += c;
    fuzz::checkEqual(QString(dial).remove(QLatin1Char('+')), digits, "the dial string has other digits");
    try {
        fuzz::checkEqual(delivery::dialString(dial), dial, "a dial string dials differently");
    } catch (const delivery::FaxError& e) {
        fuzz::fail(QStringLiteral("the dial string \"%1\" is refused: %2").arg(dial, e.text()));
    }
    return 0;
}
