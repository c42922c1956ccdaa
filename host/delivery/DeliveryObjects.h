#pragma once

#include "host/delivery/DeliveryInstallation.h"

namespace delivery {

// ProgIDs of the mail client and the fax application.
inline const QString MailClientProgId = QStringLiteral("Outlook.Application");
inline const QString FaxApplicationProgId = QStringLiteral("NRVFAX.APP");

// Registers both for the installation; each creation reads its settings afresh.
void registerDeliveryObjects(const DeliveryInstallation& installation);
void unregisterDeliveryObjects();

} // namespace delivery
