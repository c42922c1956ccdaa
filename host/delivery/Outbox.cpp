#include "host/delivery/Outbox.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/UniqueName.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

namespace delivery {

QString writeToOutbox(const QString& folder, const QByteArray& message) {
    if (!QDir().mkpath(folder))
        throw MailError(QStringLiteral("The outbox folder %1 cannot be created").arg(folder));
    const QString name = uniqueTimedName(QDateTime::currentDateTime()) + QStringLiteral(".eml");
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size() || !file.commit())
        throw MailError(QStringLiteral("The mail could not be written to the outbox %1: %2")
                            .arg(folder, file.errorString()));
    return path;
}

} // namespace delivery
