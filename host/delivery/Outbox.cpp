/*
 * Keeps each mail as two files with the same base name, an .eml holding the message and an .ini
 * holding its envelope, and reads the envelope back later. Writing and reading both derive the
 * .ini path from the .eml path, so the pair is linked by name alone. The envelope goes first, so
 * an .eml that a reader finds already has its .ini.
 */
#include "host/delivery/Outbox.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/UniqueName.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace delivery {

namespace {

// Cuts the last four characters without looking at them, so the path must end in a dot and three
// letters: "out/a.eml" gives "out/a.ini".
QString envelopeFile(const QString& emlFile) {
    return emlFile.left(emlFile.size() - 4) + QStringLiteral(".ini");
}

} // namespace

QString writeToOutbox(const QString& folder, const QByteArray& message, const OutboxEnvelope& envelope) {
    if (!platform::makeFolder(folder, platform::FileAccess::Private))
        throw MailError(QStringLiteral("The outbox folder %1 cannot be created").arg(folder));
    const QString name = uniqueTimedName(QDateTime::currentDateTime()) + QStringLiteral(".eml");
    const QString path = QDir(folder).filePath(name);
    QString error;
    platform::IniFile ini(envelopeFile(path));
    ini.WriteString(QStringLiteral("Mail"), QStringLiteral("From"), envelope.from);
    // readOutboxEnvelope splits this value at spaces, so an address with a space in it would come
    // back as two.
    ini.WriteString(QStringLiteral("Mail"), QStringLiteral("To"), envelope.to.join(QLatin1Char(' ')));
    ini.WriteString(QStringLiteral("Mail"), QStringLiteral("Reference"), envelope.reference);
    if (!ini.UpdateFile(&error, platform::FileAccess::Private))
        throw MailError(
            QStringLiteral("The mail could not be written to the outbox %1: %2").arg(folder, error));
    if (!platform::writeFileAtomically(path, message, &error, platform::FileAccess::Private)) {
        QFile::remove(envelopeFile(path)); // no envelope without its message
        throw MailError(
            QStringLiteral("The mail could not be written to the outbox %1: %2").arg(folder, error));
    }
    return path;
}

// Each value is read with an empty default, so a key that is not there gives an empty field and no
// MailError is raised here.
OutboxEnvelope readOutboxEnvelope(const QString& emlFile) {
    const platform::IniFile ini(envelopeFile(emlFile));
    OutboxEnvelope e;
    e.from = ini.ReadString(QStringLiteral("Mail"), QStringLiteral("From"), QString());
    e.to = ini.ReadString(QStringLiteral("Mail"), QStringLiteral("To"), QString())
               .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    e.reference = ini.ReadString(QStringLiteral("Mail"), QStringLiteral("Reference"), QString());
    return e;
}

} // namespace delivery
