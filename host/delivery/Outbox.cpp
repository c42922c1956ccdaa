#include "host/delivery/Outbox.h"

#include "host/delivery/DeliveryError.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace delivery {

QString writeToOutbox(const QString& folder, const QByteArray& message) {
    if (!QDir().mkpath(folder))
        throw MailError(QStringLiteral("The outbox folder %1 cannot be created").arg(folder));
    // Time first, so the folder lists in the order the mails were made.
    const QString name =
        QStringLiteral("%1-%2.eml")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz")),
                 QUuid::createUuid().toString(QUuid::Id128).left(12));
    const QString path = QDir(folder).filePath(name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size() || !file.commit())
        throw MailError(QStringLiteral("The mail could not be written to the outbox %1: %2")
                            .arg(folder, file.errorString()));
    return path;
}

} // namespace delivery
