/*
 * Finds the receiver's line by its key and extends it, or appends a new line when there is none.
 */
#include "report/SendList.h"

namespace report {

void AddSendPageLine(QStringList& sendList, const QString& receiverKey, const QString& mailAddress,
                     const QString& faxNumber, const SendPage& page) {
    // Ends with a semicolon so that the next record can follow directly: "1,T;F;C;K;2,T;F;C;K;".
    const QString record = QString::number(page.page) + QLatin1Char(',') + page.table + QLatin1Char(';') +
                           page.field + QLatin1Char(';') + page.condition + QLatin1Char(';') +
                           page.groupKeys + QLatin1Char(';');
    // The equals sign belongs to the search text; without it, key A1 would also match the line of
    // A10.
    const QString head = receiverKey + QLatin1Char('=');
    for (QString& line : sendList) {
        if (line.startsWith(head)) {
            line += record;
            return;
        }
    }
    sendList << head + mailAddress + QLatin1Char('|') + faxNumber + QLatin1Char('|') + record;
}

} // namespace report
