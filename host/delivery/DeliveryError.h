#pragma once

#include "platform/automation/AutomationObject.h"

namespace delivery {

// A mail that could not be handed over. smtpCode and serverReply carry the SMTP server's last
// reply when it refused (421, 452, 550, ...); both are empty when the connection failed.
class MailError : public platform::AutomationError {
public:
    explicit MailError(const QString& text, int smtpCode = 0, const QString& serverReply = {})
        : AutomationError(text), m_code(smtpCode), m_reply(serverReply) {}
    int smtpCode() const { return m_code; }
    const QString& serverReply() const { return m_reply; }

private:
    int m_code;
    QString m_reply;
};

// A fax that could not be handed over, a fax setting that is not usable, or a refused argument.
class FaxError : public platform::AutomationError {
public:
    using AutomationError::AutomationError;
};

} // namespace delivery
