#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace delivery {

struct MailAddress {
    QString name;    // display name, may be empty
    QString address; // local@domain
};

struct MailAttachment {
    QString fileName; // as shown to the receiver, without folder
    QByteArray data;
};

struct MailContent {
    MailAddress from;
    QList<MailAddress> to;
    QString subject;
    QString body;
    QList<MailAttachment> attachments;
    QDateTime date;
};

// "a@x.com; Name <b@y.com>, c@z.com": addresses separated by ";" or ",", each bare or with a
// display name. Raises MailError for an empty list, a line break, or an address that is not
// local@domain.
QList<MailAddress> parseAddressList(const QString& text);
MailAddress parseAddress(const QString& text);

// Raises MailError when the text holds a line break or another control character that could end a
// header (what names the value in the message).
void checkHeaderText(const QString& what, const QString& value);

// The message in MIME: multipart/mixed, the body as UTF-8 text, each attachment in base64; header
// texts outside ASCII as RFC 2047 words, file names as RFC 2231 parameters. Lines end in CRLF.
// Raises MailError when a header text is refused by checkHeaderText.
QByteArray buildMimeMessage(const MailContent& content);

} // namespace delivery
