/*
 * Hands a PDF file to a CUPS queue as one job. submitPrintJob() first asks printQueue() for the
 * queue's present state, and a queue that cannot take a job or a missing file ends the call before
 * anything is sent. After that it builds the option list, switches this thread's CUPS user for the
 * rest of the call and submits.
 */
#include "platform/system/PrintJob.h"

#include "platform/system/Printers.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QFileInfo>

namespace platform {

namespace {

// The 0 is submitPrintJob()'s answer for "no job", so a failed check can return this call
// directly; error may be null.
int fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return 0;
}

// Why a queue cannot take a job now, or empty when it can.
QString refusal(const PrintQueue& q) {
    // The message wins over the reasons. A stopped queue P with no message and the reasons
    // media-empty and toner-low gives: the printer "P" is stopped: media-empty, toner-low.
    const QString why = !q.stateMessage.isEmpty()   ? q.stateMessage
                        : !q.stateReasons.isEmpty() ? q.stateReasons.join(QStringLiteral(", "))
                                                    : QString();
    // Tested before the stop, so a queue in both states is reported as not accepting jobs.
    if (!q.accepting)
        return QStringLiteral("the printer \"%1\" does not accept jobs%2")
            .arg(q.name, why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    if (q.stopped)
        return QStringLiteral("the printer \"%1\" is stopped%2")
            .arg(q.name, why.isEmpty() ? QString() : QStringLiteral(": ") + why);
    return {};
}

// cupsSetUser is per thread; the next job of this thread names its own user again.
class UserOfJob {
public:
    // The old name is copied before the body runs, because cupsSetUser() overwrites the buffer
    // that cupsUser() points to. An empty user leaves the thread's name as it is.
    explicit UserOfJob(const QString& user) : m_before(cupsUser()) {
        if (!user.isEmpty())
            cupsSetUser(user.toUtf8().constData());
    }
    ~UserOfJob() { cupsSetUser(m_before.constData()); }
    UserOfJob(const UserOfJob&) = delete;
    UserOfJob& operator=(const UserOfJob&) = delete;

private:
    QByteArray m_before;
};

} // namespace

const char* sidesKeyword(PrintJobRequest::Sides sides) {
    switch (sides) {
    case PrintJobRequest::Sides::LongEdge:
        return CUPS_SIDES_TWO_SIDED_PORTRAIT;
    case PrintJobRequest::Sides::ShortEdge:
        return CUPS_SIDES_TWO_SIDED_LANDSCAPE;
    case PrintJobRequest::Sides::OneSided:
        // Leaves the switch for the last return, which also serves a value outside the
        // enumerators.
        break;
    }
    return CUPS_SIDES_ONE_SIDED;
}

int submitPrintJob(const PrintJobRequest& r, QString* error) {
    if (r.queue.isEmpty())
        return fail(error, QStringLiteral("no printer is named"));
    QString why;
    const std::optional<PrintQueue> queue = printQueue(r.queue, &why);
    if (!queue)
        return fail(error, QStringLiteral("the printer \"%1\" is not available: %2").arg(r.queue, why));
    if (const QString refused = refusal(*queue); !refused.isEmpty())
        return fail(error, refused);
    if (!QFileInfo(r.file).isFile())
        return fail(error, QStringLiteral("the print file %1 is missing").arg(r.file));

    cups_option_t* options = nullptr;
    int count = 0;
    // 0 or -3 copies are sent as "1"; collation below matters only from two copies on.
    const QByteArray copies = QByteArray::number(std::max(1, r.copies));
    count = cupsAddOption(CUPS_COPIES, copies.constData(), count, &options);
    count = cupsAddOption(CUPS_SIDES, sidesKeyword(r.sides), count, &options);
    if (r.copies > 1)
        count = cupsAddOption("multiple-document-handling",
                              r.collate ? "separate-documents-collated-copies"
                                        : "separate-documents-uncollated-copies",
                              count, &options);
    const QByteArray media = r.media.toUtf8();
    if (!media.isEmpty())
        count = cupsAddOption(CUPS_MEDIA, media.constData(), count, &options);
    count = cupsAddOption("document-format", CUPS_FORMAT_PDF, count, &options);

    const UserOfJob user(r.user);
    // "laser/draft" is submitted to "laser": the part after the slash names a set of options, not
    // a queue.
    const QByteArray name = r.queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, name.constData(), QFile::encodeName(r.file).constData(),
                                   r.title.toUtf8().constData(), count, options);
    // Freed before the result is tested, so both ways out release the list.
    cupsFreeOptions(count, options);
    if (job <= 0)
        return fail(error, QStringLiteral("the printer \"%1\" refused the job: %2")
                               .arg(r.queue, QString::fromUtf8(cupsLastErrorString())));
    return job;
}

} // namespace platform
