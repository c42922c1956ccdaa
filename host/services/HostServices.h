#pragma once

#include "host/services/ServerLink.h"

#include <QString>

namespace host {

// Registers the host's automation objects in the ProgID registry:
//   "AnvorWorkCenter.Manager" (services object on the ERP database at databasePath),
//   "RidevUvaR.Class1" (date picker).
// helpFolder holds the programs' help pages; empty means "Help" beside the database file.
// signedInUser is the user signed in to the host program: the saved condition sets may be changed
// or read only as that user's rights allow; empty refuses every change.
// server, when given, opens the application server whose database holds the saved condition sets
// and the system information (see ServerLink); without it the database file answers for them.
// Each creation gives a new services object with its own connections.
void registerHostServices(const QString& databasePath, const QString& helpFolder, const QString& signedInUser,
                          ServerLink::Opener server = {});
void unregisterHostServices();

} // namespace host
