#include "platform/report/ReportPrintOut.h"

#include "platform/report/AtomicPdf.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include "platform/components/NestedLoop.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/system/PrintJob.h"
#include "platform/system/Printers.h"

namespace platform {

namespace {

// The printer the set-up chose, else the one of the report's index; the paper and the choices.
void prepare(QPrinter& qprinter, const Report& report) {
    const PrintOptions options = report.printer()->printOptions();
    const QStringList names = ReportPrintOut::systemPrinters();
    const int index = report.printerIndex();
    if (options.printerName.isEmpty() && index >= 0 && index < names.size())
        qprinter.setPrinterName(names[index]);
    qprinter.setDocName(report.reportTitle());
    ReportPrintOut::configure(qprinter, *report.printer());
    options.applyTo(qprinter);
}

} // namespace

QStringList ReportPrintOut::systemPrinters() {
    return platform::printerNames();
}

void ReportPrintOut::configure(QPrinter& qprinter, const ReportPrinter& printer) {
    const PrintOptions options = printer.printOptions();
    qprinter.setFullPage(true);
    if (options.pageSize.isValid()) {
        qprinter.setPageLayout(QPageLayout(options.pageSize, options.orientation, QMarginsF()));
        return;
    }
    const double w = printer.paperWidth() / 10.0;
    const double l = printer.paperLength() / 10.0;
    const bool landscape = w > l;
    const QPageSize size(landscape ? QSizeF(l, w) : QSizeF(w, l), QPageSize::Millimeter);
    qprinter.setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

bool ReportPrintOut::print(const ReportPrinter& printer, QPrinter& qprinter, int from, int to,
                           QString* error) {
    const int last = to < 0 ? printer.pageCount() : std::min(to, printer.pageCount());
    const int first = std::max(1, from);
    if (first > last) {
        if (error)
            *error = QStringLiteral("There are no pages to print");
        return false;
    }
    // A device that makes copies itself gets each sheet once; for the others (PDF) the copies
    // are printed here, collated or sheet by sheet.
    const int copies = qprinter.supportsMultipleCopies() ? 1 : std::max(1, qprinter.copyCount());
    const bool collate = qprinter.collateCopies();
    QList<int> sheets;
    for (int c = 0; c < (collate ? copies : 1); ++c) {
        for (int s = first; s <= last; ++s) {
            for (int k = 0; k < (collate ? 1 : copies); ++k)
                sheets << s;
        }
    }
    QPainter p;
    if (!p.begin(&qprinter)) {
        if (error)
            *error = QStringLiteral("Cannot open the printer \"%1\"")
                         .arg(qprinter.printerName().isEmpty() ? qprinter.outputFileName()
                                                               : qprinter.printerName());
        return false;
    }
    const double scale = qprinter.resolution() / 96.0;
    const QSizeF paper = printer.paperPixels() * scale;
    for (int i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !qprinter.newPage()) {
            p.end();
            if (error)
                *error = QStringLiteral("The printer stopped after %1 pages").arg(i);
            return false;
        }
        drawSheet(p, printer, sheets[i], QRectF(QPointF(0, 0), paper));
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("Cannot finish the print job");
        return false;
    }
    return true;
}

bool ReportPrintOut::writePdf(const ReportPrinter& printer, const QString& path, const QString& title,
                              QString* error) {
    return writePdfFile(printer, printer.printOptions(), path, title, error);
}

bool ReportPrintOut::writePdfFile(const ReportPrinter& printer, const PrintOptions& options,
                                  const QString& path, const QString& title, QString* error) {
    AtomicPdf target(path);
    return target.open(error) && writeInto(target, printer, options, title, error) && target.commit(error);
}

bool ReportPrintOut::writeInto(AtomicPdf& target, const ReportPrinter& printer, const PrintOptions& options,
                               const QString& title, QString* error) {
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(target.temporaryPath());
    qprinter.setDocName(title);
    configure(qprinter, printer);
    qprinter.setCopyCount(std::max(1, options.copies));
    qprinter.setCollateCopies(options.collate);
    if (!print(printer, qprinter, options.firstSheet(), options.lastSheet(printer.pageCount()), error)) {
        // The user knows the file by its name, not by the temporary one.
        if (error)
            error->replace(target.temporaryPath(), target.targetPath());
        return false;
    }
    return target.check(error);
}

QString ReportPrintOut::chosenPrinter(const Report& report) {
    const PrintOptions options = report.printer()->printOptions();
    if (!options.printerName.isEmpty())
        return options.printerName;
    const QStringList names = systemPrinters();
    const int index = report.printerIndex();
    if (index >= 0 && index < names.size())
        return names[index];
    return platform::defaultPrinterName();
}

QString ReportPrintOut::mediaName(const ReportPrinter& printer) {
    const PrintOptions options = printer.printOptions();
    QPageSize size = options.pageSize;
    if (!size.isValid()) {
        const double w = printer.paperWidth() / 10.0;
        const double l = printer.paperLength() / 10.0;
        size = QPageSize(QSizeF(std::min(w, l), std::max(w, l)), QPageSize::Millimeter);
    }
    if (size.id() != QPageSize::Custom)
        return size.key();
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(qRound(mm.width())).arg(qRound(mm.height()));
}

bool ReportPrintOut::printToSystem(const Report& report, QString* error, PrintDelivery* delivery) {
    const PrintOptions options = report.printer()->printOptions();
    const ReportPrinter& printer = *report.printer();
    const QString title = delivery && !delivery->title.isEmpty() ? delivery->title : report.reportTitle();
    if (!options.outputFileName.isEmpty()) {
        if (!writePdf(printer, options.outputFileName, title, error))
            return false;
        if (delivery)
            delivery->file = options.outputFileName;
        return true;
    }
    const QString queue = chosenPrinter(report);
    if (queue.isEmpty()) {
        QString unanswered;
        platform::printQueues(&unanswered);
        if (error)
            *error =
                unanswered.isEmpty()
                    ? QStringLiteral("no printer: name one with --printer or set a default with lpoptions -d")
                    : QStringLiteral("no printer: %1").arg(unanswered);
        return false;
    }
    // The job's sheets go to the print system as one PDF, which it copies and prints on both
    // sides as the options ask; the file is private and goes once the job is handed over.
    PrintOptions once = options;
    once.copies = 1;
    AtomicPdf spooled(QDir::tempPath() + QStringLiteral("/corvane-print.pdf"));
    if (!spooled.open(error) || !writeInto(spooled, printer, once, title, error))
        return false;
    const QString file = spooled.temporaryPath();
    PrintJobRequest job;
    job.queue = queue;
    job.file = file;
    job.title = title;
    job.user = delivery ? delivery->user : QString();
    job.copies = std::max(1, options.copies);
    job.collate = options.collate;
    job.sides = options.duplex == PrintOptions::Duplex::LongSide    ? PrintJobRequest::Sides::LongEdge
                : options.duplex == PrintOptions::Duplex::ShortSide ? PrintJobRequest::Sides::ShortEdge
                                                                    : PrintJobRequest::Sides::OneSided;
    job.media = mediaName(printer);
    const int id = submitPrintJob(job, error);
    if (id <= 0)
        return false;
    if (delivery) {
        delivery->queue = queue;
        delivery->jobId = id;
    }
    return true;
}

bool ReportPrintOut::printSetup(Report& report, QWidget* parent) {
    QPrinter qprinter(QPrinter::HighResolution);
    prepare(qprinter, report);
    QPrintDialog dialog(&qprinter, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    const int pages = report.printer()->pageCount();
    dialog.setMinMax(1, pages > 0 ? pages : 9999);
    // The window it belongs to is not freed under it: it is ended first.
    const NestedLoopScope scope(parent, [&dialog] { dialog.reject(); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const PrintOptions chosen = PrintOptions::fromPrinter(qprinter);
    report.printer()->setPrintOptions(chosen);
    const int index = int(systemPrinters().indexOf(chosen.printerName));
    if (index >= 0)
        report.setPrinterIndex(index);
    return true;
}

} // namespace platform
