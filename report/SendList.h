#pragma once

#include <QString>
#include <QStringList>

namespace report {

// One page of the send list: where the host's print count of the page is kept, and the keys of
// the voucher it belongs to.
struct SendPage {
    int page = 0;
    QString table;
    QString field;
    QString condition;
    QString groupKeys;
};

// Records a page in the send list, one line per receiver in the order receivers first appear:
//   receiverKey=mailAddress|faxNumber|page,table;field;condition;groupKeys;...
// The addresses of a receiver's first page stay; later pages only add their records. A "|" inside
// an address would shift the fields: it is written as SeparatorInAddress, which no address takes,
// so that the run refuses that receiver alone.
inline constexpr char16_t SeparatorInAddress = 0x1F;
// The address as it was given, for messages.
QString AddressAsGiven(QString address);
void AddSendPageLine(QStringList& sendList, const QString& receiverKey, const QString& mailAddress,
                     const QString& faxNumber, const SendPage& page);

} // namespace report
