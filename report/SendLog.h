#pragma once

#include <QDateTime>
#include <QString>

namespace report {

// One outcome of a send run as the layout passes it around: "receiver|message[|date|time]". Date
// (YYYYMMDD) and time (hh:nn:ss) are given only when the fax application handed the fax over.
struct SendLogMessage {
    QString receiver; // the receiver key, or "Email"
    QString text;
    QString date;
    QString time;
};

SendLogMessage ParseSendLogMessage(const QString& message);
// Fills in today's date and the time now when the message brings no date of its own.
SendLogMessage Dated(SendLogMessage message, const QDateTime& now);

// Who wrote the row: the login of the layout.
struct SendLogAuthor {
    QString companyId;
    QString userId;
    QString userGroup;
    QString programId;
};

// The one statement that writes a send-log row into $$ADMTA: COMPANY, CREATOR, USR_GROUP,
// CREATE_DATE, FLAG '1', TA001 program, TA002 receiver, TA003 'Y' or 'N', TA004 message, TA005
// time, TA006 date; every value a string literal with its quotes doubled.
QString SendLogInsert(const SendLogAuthor& author, const SendLogMessage& dated, bool failed);

} // namespace report
