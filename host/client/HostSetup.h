#pragma once

#include <QString>

namespace corvane {

// Registers what this host program provides to a module, for the installation that
// CORVANE_REGISTRY names: the host services object over the installation's database and the
// in-process application server. Returns false and says why when the installation is unusable.
bool registerInstallationServices(QString* error);

} // namespace corvane
