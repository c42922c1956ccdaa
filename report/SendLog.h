#pragma once

#include <QDateTime>
#include <QString>

#include <QList>

#include <array>
#include <optional>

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

// A hand-over is logged twice: before it, a row of the same eleven values with TA003 'P' and the
// channel's pending text; after it, that row is completed with the outcome. A host stopped in between
// leaves the pending row, so the next run to that receiver knows the earlier send is unconfirmed.
enum class SendChannel { Mail, Fax };

QString PendingText(SendChannel channel); // "Send e-Mail pending !", "Send Fax pending !"
// The channel a row's message belongs to; none for a text both channels write (the pictures of a
// receiver that could not be made).
std::optional<SendChannel> ChannelOfText(const QString& text);
QString UnconfirmedText(SendChannel channel); // what a pending row left by an earlier run becomes
QString NotRepeatedText(SendChannel channel); // a receiver the user chose not to send again

QString SendLogPendingInsert(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& dated);
// A mail left in the outbox, a fax left in the spool: the pending row becomes TA003 'O' with the
// channel's text ("Send e-Mail written to the outbox !", "Send Fax written to the spool !"); its
// date and time stay, so that the later hand-over finds and completes it. It is no failure, and no
// send count is raised for it.
QString QueuedText(SendChannel channel);
QString SendLogQueued(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending);
// What the later hand-over needs to complete the row and raise the counts, as one line of text:
// the row's company, creator, program, receiver, date, time and channel and each counted page.
QString QueuedReference(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending,
                        const QList<std::array<QString, 3>>& counts);
// Completes the pending row written at `pending` (its date and time) by the same author for the
// same receiver: the outcome's TA003, message, date and time. Changes no other row.
QString SendLogCompletion(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending,
                          const SendLogMessage& outcome, bool failed);
// One row for each pending row of the receiver in this company and program, whoever wrote it.
QString UnfinishedSendsQuery(const SendLogAuthor& author, SendChannel channel, const QString& receiver);
// Turns those rows into failed ones with the channel's unconfirmed text.
QString UnfinishedSendsClose(const SendLogAuthor& author, SendChannel channel, const QString& receiver);

} // namespace report
