/*
 * Ties the two program identifiers to factories, so objects are built when a caller creates them
 * and not at registration. Unregistering removes the same two names, which must therefore stay
 * identical in both functions.
 */
#include "host/services/HostServices.h"

#include "host/services/DatePicker.h"
#include "host/services/HostServicesObject.h"
#include "platform/automation/ProgIdRegistry.h"

#include <QDir>
#include <QFileInfo>

namespace host {

void registerHostServices(const QString& databasePath, const QString& helpFolder, const QString& signedInUser,
                          ServerLink::Opener server) {
    // With no help folder given, a database at /data/erp.db leads to /data/Help.
    const QString help = helpFolder.isEmpty()
                             ? QFileInfo(databasePath).absoluteDir().filePath(QStringLiteral("Help"))
                             : helpFolder;
    // The factory captures its values by copy because it runs long after this function's reference
    // parameters have gone.
    platform::ProgIdRegistry::instance().add(
        QStringLiteral("AnvorWorkCenter.Manager"), [databasePath, help, signedInUser, server] {
            return std::make_shared<HostServicesObject>(
                std::make_shared<ServiceContext>(databasePath, help, signedInUser, server));
        });
    platform::ProgIdRegistry::instance().add(QStringLiteral("RidevUvaR.Class1"),
                                             [] { return std::make_shared<DatePicker>(); });
}

void unregisterHostServices() {
    platform::ProgIdRegistry::instance().remove(QStringLiteral("AnvorWorkCenter.Manager"));
    platform::ProgIdRegistry::instance().remove(QStringLiteral("RidevUvaR.Class1"));
}

} // namespace host
