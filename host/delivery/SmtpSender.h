#pragma once

#include "host/delivery/MailSettings.h"

#include <QByteArray>
#include <QStringList>

namespace delivery {

// Hands one message to the SMTP server of the settings through libcurl.
class SmtpSender {
public:
    explicit SmtpSender(const MailSettings& settings) : m_settings(settings) {}

    // The server's reply to the message, as "250 ...". Raises MailError with the server's reply
    // when it refused (a login, the sender, a receiver or the message), or with the reason when the
    // connection failed or was lost. Each call is one session, recorded in the mail log.
    QString send(const QString& from, const QStringList& receivers, const QByteArray& message);

private:
    MailSettings m_settings;
};

} // namespace delivery
