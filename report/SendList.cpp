#include "report/SendList.h"

namespace report {

void AddSendPageLine(QStringList& sendList, const QString& receiverKey, const QString& mailAddress,
                     const QString& faxNumber, const SendPage& page) {
    const QString record = QString::number(page.page) + QLatin1Char(',') + page.table + QLatin1Char(';') +
                           page.field + QLatin1Char(';') + page.condition + QLatin1Char(';') +
                           page.groupKeys + QLatin1Char(';');
    const QString head = receiverKey + QLatin1Char('=');
    for (QString& line : sendList) {
        if (line.startsWith(head)) {
            line += record;
            return;
        }
    }
    const auto field = [](QString address) {
        return address.replace(QLatin1Char('|'), QChar(SeparatorInAddress));
    };
    sendList << head + field(mailAddress) + QLatin1Char('|') + field(faxNumber) + QLatin1Char('|') + record;
}

QString AddressAsGiven(QString address) {
    return address.replace(QChar(SeparatorInAddress), QLatin1Char('|'));
}

} // namespace report
