#include "host/client/HostSetup.h"

#include "host/appserver/AppServer.h"
#include "host/appserver/AppServerClient.h"
#include "host/appserver/AppServerSettings.h"
#include "host/delivery/DeliveryObjects.h"
#include "host/services/HostServices.h"
#include "platform/automation/AutomationObject.h"
#include "platform/system/InstallationFiles.h"
#include "platform/system/NativePath.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

bool registerInstallationServices(const QString& signedInUser, QString* error) {
    host::AppServerSettings settings;
    try {
        settings = host::AppServerSettings::fromConfiguration();
    } catch (const platform::AutomationError& e) {
        if (error)
            *error = e.text();
        return false;
    }
    // The help pages of an installation sit beside its database folder.
    const QString helpFolder =
        QFileInfo(settings.databaseFile).dir().absoluteFilePath(QStringLiteral("../Help"));
    // The saved condition sets and the system information are the application server's: a remote
    // server, or the in-process one when its data is not the installation's database file.
    host::registerHostServices(settings.databaseFile, QDir::cleanPath(helpFolder), signedInUser,
                               host::appServerForServices(signedInUser));
    host::registerAppServer();
    registerDeliveryObjects();
    return true;
}

void registerDeliveryObjects() {
    const platform::InstallationFiles client =
        platform::LocateInstallationFiles(QStringLiteral("ClientPath"), QStringLiteral("CorvaneC.ini"));
    if (client.basePath.isEmpty())
        return;
    delivery::registerDeliveryObjects(
        delivery::DeliveryInstallation{platform::nativePath(client.basePath), client.iniFileName});
}

QString installationLogFolder() {
    const platform::InstallationFiles client =
        platform::LocateInstallationFiles(QStringLiteral("ClientPath"), QStringLiteral("CorvaneC.ini"));
    const QString base = client.basePath.isEmpty() ? QFileInfo(platform::executableFileName()).absolutePath()
                                                   : platform::nativePath(client.basePath);
    return QDir::cleanPath(QDir(base).filePath(QStringLiteral("Log")));
}

} // namespace corvane
