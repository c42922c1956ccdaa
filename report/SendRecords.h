#pragma once

#include "report/SendList.h"

#include <QList>
#include <QString>

namespace report {

// One line of the send list taken apart: receiverKey=mailAddress|faxNumber|records.
struct SendLine {
    QString receiver;
    QString mailAddress; // trimmed
    QString faxNumber;   // trimmed
    QString records;     // the page records after the two address fields
};

SendLine ParseSendLine(const QString& line);

// The page records of one receiver, "page,table;field;condition;groupKeys;" each, in order. A
// record missing its last separators takes what is left; parsing stops at an empty page field.
QList<SendPage> ParsePageRecords(const QString& records);

// The voucher a page belongs to, as it goes into a file name: the "&"-separated group keys, each
// trimmed, joined by "_" (A1&0001 gives A1_0001); without group keys the quoted values of the
// condition's "and"-joined parts (TA001='A1' and TA002='0001' gives A1_0001). Characters a file
// name cannot hold, or that would lead out of the folder, become "_".
QString VoucherName(const SendPage& page);

// prefix + "_" + voucher name + "_" + n, or prefix + "_" + n when the voucher name is empty.
QString AttachmentFileName(const QString& prefix, const QString& voucherName, int n);

} // namespace report
