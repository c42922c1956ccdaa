#pragma once

#include <QString>

namespace host {

// Registers the host's automation objects in the ProgID registry:
//   "AnvorWorkCenter.Manager" (services object on the ERP database at databasePath),
//   "RidevUvaR.Class1" (date picker).
// helpFolder holds the programs' help pages; empty means "Help" beside the database file.
// Each creation gives a new services object with its own connection.
void registerHostServices(const QString& databasePath, const QString& helpFolder = QString());
void unregisterHostServices();

} // namespace host
