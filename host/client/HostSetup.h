#pragma once

#include <QString>

namespace corvane {

// Registers what this host program provides to a module, for the installation that
// CORVANE_REGISTRY names: the host services object over the installation's database and the
// in-process application server, and the delivery objects (registerDeliveryObjects). The services
// take the saved condition sets and the system information from the application server when the
// client configuration names a remote one or the server's data is in PostgreSQL. signedInUser is the
// user the host program runs for: the rights of the server functions are checked against it (by the
// server, when it answers them). Returns false and says why when the installation is unusable.
bool registerInstallationServices(const QString& signedInUser, QString* error);

// Registers the mail client and the fax application for the installation's client folder and
// its CorvaneC.ini; nothing when no client folder is configured.
void registerDeliveryObjects();

// The Log folder of the installation's client folder, where the alert logs go (native path, also
// when no installation is configured: then below the program's folder).
QString installationLogFolder();

} // namespace corvane
