#pragma once

#include <atomic>

#include "host/delivery/DeliveryInstallation.h"
#include "host/delivery/MimeMessage.h"

namespace delivery {

// What became of one mail: the sentence that says it, and whether the mail only waits in the outbox.
struct MailDelivery {
    QString report;
    bool queued = false;
};

// Sends one mail as the installation's [Mail] settings say: through the SMTP server, else through
// the system's mail transfer agent, or into the outbox where the settings name one (with
// reference, the sender's note of the mail, beside it). The sender comes from the settings. Raises
// MailError before anything is sent for a refused text or setting, and with the server's or the
// agent's answer when it refused.
MailDelivery deliverMail(const DeliveryInstallation& installation, MailContent content,
                         const QString& reference = {}, const std::atomic<bool>* cancel = nullptr);

} // namespace delivery
