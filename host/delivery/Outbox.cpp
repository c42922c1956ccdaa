/*
 * Stores one finished message as a file of its own, named by uniqueTimedName, and turns a failure
 * to create the folder or to write the file into a MailError.
 */
#include "host/delivery/Outbox.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/UniqueName.h"
#include "platform/system/AtomicFile.h"

#include <QDateTime>
#include <QDir>

namespace delivery {

QString writeToOutbox(const QString& folder, const QByteArray& message) {
    // mkpath creates missing parents too and succeeds when the folder exists already.
    if (!QDir().mkpath(folder))
        throw MailError(QStringLiteral("The outbox folder %1 cannot be created").arg(folder));
    const QString name = uniqueTimedName(QDateTime::currentDateTime()) + QStringLiteral(".eml");
    const QString path = QDir(folder).filePath(name);
    QString error;
    if (!platform::writeFileAtomically(path, message, &error))
        throw MailError(
            QStringLiteral("The mail could not be written to the outbox %1: %2").arg(folder, error));
    return path;
}

} // namespace delivery
