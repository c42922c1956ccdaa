/*
 * Stores a fax as a folder on disk and reads such a folder back into a FaxSubmission. The writer
 * fills a hidden partial folder with numbered page copies and a job.ini, then renames it to its
 * final name as the last step. The reader relies on the same section names, key names and 1-based
 * numbering, so a change to one side needs the same change in the other.
 */
#include "host/delivery/FaxSubmission.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/UniqueName.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace delivery {

QString spoolFaxJob(const QString& spoolFolder, const FaxSubmission& job) {
    QDir spool(spoolFolder);
    if (!platform::makeFolder(spoolFolder, platform::FileAccess::Private))
        throw FaxError(QStringLiteral("The fax spool folder %1 cannot be created").arg(spoolFolder));
    // One id serves both names: the partial folder is ".ID.partial" and the finished one "ID",
    // side by side in the spool, so completing the job is a rename within one folder.
    const QString id = uniqueTimedName(job.created);
    const QString partial = spool.filePath(QLatin1Char('.') + id + QStringLiteral(".partial"));
    const QString done = spool.filePath(id);
    // Throws on each call, so the code after a failed step is not reached. The partial folder goes
    // first, with whatever pages it already holds.
    auto fail = [&](const QString& why) {
        QDir(partial).removeRecursively();
        throw FaxError(QStringLiteral("The fax to %1 could not be put into the spool %2: %3")
                           .arg(job.faxNumber, spoolFolder, why));
    };
    if (!platform::makeFolder(partial, platform::FileAccess::Private))
        fail(QStringLiteral("cannot create a job folder"));

    platform::IniFile description(QDir(partial).filePath(QStringLiteral("job.ini")));
    const QString section = QStringLiteral("Job");
    description.WriteString(section, QStringLiteral("FaxNumber"), job.faxNumber);
    description.WriteString(section, QStringLiteral("DialString"), job.dialString);
    description.WriteString(section, QStringLiteral("Receiver"), job.receiverKey);
    description.WriteString(section, QStringLiteral("User"), job.userId);
    description.WriteString(section, QStringLiteral("Tag"), job.tag);
    description.WriteString(section, QStringLiteral("Created"), job.created.toString(Qt::ISODate));
    description.WriteString(section, QStringLiteral("Reference"), job.reference);
    // This count in [Job] is the loop bound when the job is read back; the [Files] section holds
    // the names themselves.
    description.WriteInteger(section, QStringLiteral("Files"), job.files.size());
    // The third file "/tmp/page.tif" is stored as "03_page.tif" under key 3. Just the name is
    // recorded, and the reader puts the job's folder in front of it.
    for (int i = 0; i < job.files.size(); ++i) {
        // Numbered, so two pages of the same name stay apart and the order is kept.
        const QString name = QStringLiteral("%1_%2")
                                 .arg(i + 1, 2, 10, QLatin1Char('0'))
                                 .arg(QFileInfo(job.files[i]).fileName());
        QFile page(job.files[i]);
        QString why;
        if (!page.open(QIODevice::ReadOnly) ||
            !platform::writeFileAtomically(QDir(partial).filePath(name), page.readAll(), &why,
                                           platform::FileAccess::Private))
            fail(QStringLiteral("cannot copy %1 %2").arg(job.files[i], why));
        description.WriteString(QStringLiteral("Files"), QString::number(i + 1), name);
    }
    QString error;
    if (!description.UpdateFile(&error, platform::FileAccess::Private))
        fail(error);
    // Comes after the pages and job.ini are written, so a folder without the leading dot holds a
    // whole job.
    if (!spool.rename(QFileInfo(partial).fileName(), id))
        fail(QStringLiteral("cannot rename the job folder"));
    return done;
}

// Does not raise an error itself for absent entries: a missing text key gives an empty field, and
// a missing file count gives a job without files.
FaxSubmission readSpooledFaxJob(const QString& jobFolder) {
    const QDir folder(jobFolder);
    const platform::IniFile description(folder.filePath(QStringLiteral("job.ini")));
    const QString section = QStringLiteral("Job");
    auto text = [&](const char* key) {
        return description.ReadString(section, QLatin1String(key), QString());
    };
    FaxSubmission job;
    job.faxNumber = text("FaxNumber");
    job.dialString = text("DialString");
    job.receiverKey = text("Receiver");
    job.userId = text("User");
    job.tag = text("Tag");
    // The ISO format used on both sides keeps whole seconds, so milliseconds of the original time
    // are gone. Text that is no date gives an invalid QDateTime.
    job.created = QDateTime::fromString(text("Created"), Qt::ISODate);
    job.reference = text("Reference");
    const qint64 files = description.ReadInteger(section, QStringLiteral("Files"), 0);
    for (qint64 i = 1; i <= files; ++i)
        job.files << folder.filePath(
            description.ReadString(QStringLiteral("Files"), QString::number(i), QString()));
    return job;
}

} // namespace delivery
