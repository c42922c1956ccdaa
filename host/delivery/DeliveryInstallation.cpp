/*
 * Resolves a folder setting against the installation folder, normalises it and ends it in a slash.
 */
#include "host/delivery/DeliveryInstallation.h"

#include "platform/system/NativePath.h"

#include <QDir>

namespace delivery {

QString DeliveryInstallation::folder(const QString& setting, const QString& defaultBelowInstallation) const {
    const QString value = setting.trimmed().isEmpty() ? defaultBelowInstallation : setting.trimmed();
    QString path = platform::nativePath(value);
    if (!QDir::isAbsolutePath(path))
        path = QDir(clientFolder).filePath(path);
    path = QDir::cleanPath(path);
    // cleanPath drops a trailing slash except on the root, so "/" stays as it is.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace delivery
