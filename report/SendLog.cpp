#include "report/SendLog.h"

#include "runtime/Conditions.h"

#include <QStringList>

namespace report {

SendLogMessage ParseSendLogMessage(const QString& message) {
    const QStringList fields = message.split(QLatin1Char('|'));
    SendLogMessage m;
    m.receiver = fields.value(0);
    m.text = fields.value(1);
    m.date = fields.value(2);
    m.time = fields.value(3);
    return m;
}

SendLogMessage Dated(SendLogMessage message, const QDateTime& now) {
    if (message.date.isEmpty()) {
        message.date = now.date().toString(QStringLiteral("yyyyMMdd"));
        message.time = now.time().toString(QStringLiteral("HH:mm:ss"));
    }
    return message;
}

QString SendLogInsert(const SendLogAuthor& author, const SendLogMessage& dated, bool failed) {
    const QStringList values = {author.companyId,    author.userId,
                                author.userGroup,    dated.date,
                                QStringLiteral("1"), author.programId,
                                dated.receiver,      failed ? QStringLiteral("N") : QStringLiteral("Y"),
                                dated.text,          dated.time,
                                dated.date};
    QStringList literals;
    for (const QString& v : values)
        literals << runtime::QuotedSql(v);
    return QStringLiteral("INSERT INTO $$ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,TA003,"
                          "TA004,TA005,TA006) VALUES (") +
           literals.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace report
