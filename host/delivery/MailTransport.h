#pragma once

#include "host/delivery/DeliveryInstallation.h"
#include "host/delivery/MimeMessage.h"

namespace delivery {

// Sends one mail as the installation's [Mail] settings say: through the SMTP server, or into the
// outbox when none is set. The sender comes from the settings. Gives what happened, in a sentence
// that names the server's reply or the outbox file. Raises MailError before anything is sent for a
// refused text or setting, and with the server's reply when the server refused.
QString deliverMail(const DeliveryInstallation& installation, MailContent content);

} // namespace delivery
