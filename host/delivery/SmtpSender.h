#pragma once

#include "host/delivery/MailSettings.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>

namespace delivery {

// Hands one message to the SMTP server of the settings through libcurl.
class SmtpSender {
public:
    explicit SmtpSender(const MailSettings& settings) : m_settings(settings) {}

    // The server's reply to the message, as "250 ...". Raises MailError with the server's reply
    // when it refused (a login, the sender, a receiver or the message), or with the reason when the
    // connection failed or was lost. Each call is one session, recorded in the mail log.
    // While it waits for the server the caller's events run, so that a Cancel of the caller's
    // window can set cancel; the session then ends within about a second and MailError says so.
    QString send(const QString& from, const QStringList& receivers, const QByteArray& message,
                 const std::atomic<bool>* cancel = nullptr);

private:
    MailSettings m_settings;
};

} // namespace delivery
