#pragma once

#include <QString>

namespace corvane {

// Registers what this host program provides to a module, for the installation that
// CORVANE_REGISTRY names: the host services object over the installation's database and the
// in-process application server, and the delivery objects (registerDeliveryObjects). signedInUser is the user
// the host program runs for: the services check the rights of the server functions against it. Returns false
// and says why when the installation is unusable.
bool registerInstallationServices(const QString& signedInUser, QString* error);

// Registers the mail client and the fax application for the installation's client folder and
// its CorvaneC.ini; nothing when no client folder is configured.
void registerDeliveryObjects();

} // namespace corvane
