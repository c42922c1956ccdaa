#include "report/SendLog.h"

#include "runtime/Conditions.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

namespace report {

namespace {

// Written by the pending insert and matched by the completion and the unfinished-row statements;
// after a change, rows already stored with the old letter would no longer be found.
const QString Pending = QStringLiteral("P");

QString rowInsert(const SendLogAuthor& author, const SendLogMessage& dated, const QString& state) {
    // The order must follow the column list below, entry by entry. The date appears twice, once
    // for CREATE_DATE and once for TA006.
    const QStringList values = {author.companyId,    author.userId,    author.userGroup, dated.date,
                                QStringLiteral("1"), author.programId, dated.receiver,   state,
                                dated.text,          dated.time,       dated.date};
    QStringList literals;
    for (const QString& v : values)
        literals << runtime::QuotedSql(v);
    return QStringLiteral("INSERT INTO $$ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,TA003,"
                          "TA004,TA005,TA006) VALUES (") +
           literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

// "A='a' AND B='b' ..." of the column and value pairs.
QString equalities(const QList<std::pair<const char*, QString>>& pairs, const QString& separator) {
    // The separator decides the clause: a comma joins the assignments of a SET, AND joins the
    // tests of a WHERE.
    QStringList parts;
    for (const auto& [column, value] : pairs)
        parts << QLatin1String(column) + QLatin1Char('=') + runtime::QuotedSql(value);
    return parts.join(separator);
}

// Neither user nor time is tested, so this matches the receiver's pending rows from every user of
// the company and program. The channel is recognised only by its pending text.
QString unfinishedWhere(const SendLogAuthor& author, SendChannel channel, const QString& receiver) {
    return equalities({{"COMPANY", author.companyId},
                       {"TA001", author.programId},
                       {"TA002", receiver},
                       {"TA003", Pending},
                       {"TA004", PendingText(channel)}},
                      QStringLiteral(" AND "));
}

} // namespace

SendLogMessage ParseSendLogMessage(const QString& message) {
    // value() gives an empty string for a part that is not there, so "a|b" yields receiver a, text
    // b and no date or time. Parts after the fourth are ignored.
    const QStringList fields = message.split(QLatin1Char('|'));
    SendLogMessage m;
    m.receiver = fields.value(0);
    m.text = fields.value(1);
    m.date = fields.value(2);
    m.time = fields.value(3);
    return m;
}

SendLogMessage Dated(SendLogMessage message, const QDateTime& now) {
    // The date alone decides: when it is empty, a time that came with the message is replaced too,
    // and when it is set, the time stays even if empty. Both are taken from the same now, so they
    // cannot fall on different sides of midnight.
    if (message.date.isEmpty()) {
        message.date = now.date().toString(QStringLiteral("yyyyMMdd"));
        message.time = now.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return message;
}

// Writes the final state at once, N for failed and Y for sent, so no completion has to follow.
QString SendLogInsert(const SendLogAuthor& author, const SendLogMessage& dated, bool failed) {
    return rowInsert(author, dated, failed ? QStringLiteral("N") : QStringLiteral("Y"));
}

std::optional<SendChannel> ChannelOfText(const QString& text) {
    if (text.contains(QLatin1String("e-Mail"), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("Outlook"), Qt::CaseInsensitive))
        return SendChannel::Mail;
    if (text.contains(QLatin1String("fax"), Qt::CaseInsensitive))
        return SendChannel::Fax;
    return std::nullopt;
}

// More than a display text: it is stored in TA004 and compared in the WHERE clauses, where it
// keeps mail rows apart from fax rows.
QString PendingText(SendChannel channel) {
    return channel == SendChannel::Mail ? QStringLiteral("Send e-Mail pending !")
                                        : QStringLiteral("Send Fax pending !");
}

QString UnconfirmedText(SendChannel channel) {
    return channel == SendChannel::Mail ? QStringLiteral("Send e-Mail not confirmed !")
                                        : QStringLiteral("Send Fax not confirmed !");
}

QString NotRepeatedText(SendChannel channel) {
    return channel == SendChannel::Mail ? QStringLiteral("Send e-Mail not repeated !")
                                        : QStringLiteral("Send Fax not repeated !");
}

QString SendLogPendingInsert(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& dated) {
    SendLogMessage m = dated;
    // Replaces whatever text the message carried, because SendLogCompletion finds the row by this
    // one. The caller must keep the same date and time for that call.
    m.text = PendingText(channel);
    return rowInsert(author, m, Pending);
}

QString QueuedText(SendChannel channel) {
    return channel == SendChannel::Mail ? QStringLiteral("Send e-Mail written to the outbox !")
                                        : QStringLiteral("Send Fax written to the spool !");
}

namespace {

// The one pending row a run wrote for this receiver before its hand-over.
QString pendingRow(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending) {
    return equalities({{"COMPANY", author.companyId},
                       {"CREATOR", author.userId},
                       {"TA001", author.programId},
                       {"TA002", pending.receiver},
                       {"TA003", Pending},
                       {"TA004", PendingText(channel)},
                       {"TA005", pending.time},
                       {"TA006", pending.date}},
                      QStringLiteral(" AND "));
}

} // namespace

QString SendLogQueued(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending) {
    const QString set =
        equalities({{"TA003", QStringLiteral("O")}, {"TA004", QueuedText(channel)}}, QStringLiteral(", "));
    return QStringLiteral("UPDATE $$ADMTA SET ") + set + QStringLiteral(" WHERE ") +
           pendingRow(author, channel, pending);
}

QString QueuedReference(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending,
                        const QList<std::array<QString, 3>>& counts) {
    QUrlQuery q;
    const auto add = [&q](const char* key, const QString& value) {
        q.addQueryItem(QLatin1String(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    };
    add("company", author.companyId);
    add("creator", author.userId);
    add("program", author.programId);
    add("receiver", pending.receiver);
    add("date", pending.date);
    add("time", pending.time);
    add("channel", channel == SendChannel::Mail ? QStringLiteral("mail") : QStringLiteral("fax"));
    for (const std::array<QString, 3>& c : counts)
        add("count", QStringList{c[0], c[1], c[2]}.join(QLatin1Char('\t')));
    return q.query(QUrl::FullyEncoded);
}

QString SendLogCompletion(const SendLogAuthor& author, SendChannel channel, const SendLogMessage& pending,
                          const SendLogMessage& outcome, bool failed) {
    const QString set = equalities({{"CREATE_DATE", outcome.date},
                                    {"TA003", failed ? QStringLiteral("N") : QStringLiteral("Y")},
                                    {"TA004", outcome.text},
                                    {"TA005", outcome.time},
                                    {"TA006", outcome.date}},
                                   QStringLiteral(", "));
    return QStringLiteral("UPDATE $$ADMTA SET ") + set + QStringLiteral(" WHERE ") +
           pendingRow(author, channel, pending);
}

// Has to run before UnfinishedSendsClose, which uses the same conditions and changes the state and
// text they test.
QString UnfinishedSendsQuery(const SendLogAuthor& author, SendChannel channel, const QString& receiver) {
    return QStringLiteral("SELECT TA002 FROM $$ADMTA WHERE ") + unfinishedWhere(author, channel, receiver);
}

QString UnfinishedSendsClose(const SendLogAuthor& author, SendChannel channel, const QString& receiver) {
    // Only state and text change, so the row keeps the date and time of its pending insert.
    return QStringLiteral("UPDATE $$ADMTA SET ") +
           equalities({{"TA003", QStringLiteral("N")}, {"TA004", UnconfirmedText(channel)}},
                      QStringLiteral(", ")) +
           QStringLiteral(" WHERE ") + unfinishedWhere(author, channel, receiver);
}

} // namespace report
