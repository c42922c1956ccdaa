#pragma once

#include <QString>

namespace delivery {

// Where the mail client and the fax application find their settings and folders.
struct DeliveryInstallation {
    QString clientFolder; // the installation folder on this file system
    QString iniFile;      // its CorvaneC.ini

    // A folder setting on this file system: an absolute path (also Windows-style) as it is, a
    // relative one below the installation folder, an empty one the default below it. Ends in "/".
    QString folder(const QString& setting, const QString& defaultBelowInstallation) const;
    QString logFolder() const { return folder({}, QStringLiteral("Log")); }
};

} // namespace delivery
