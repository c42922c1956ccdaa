#include "platform/report/ReportPrintOut.h"

#include "platform/report/AtomicPdf.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PaintRecording.h"
#include "platform/report/PipelinedSheets.h"
#include "platform/report/PrintDevice.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/SheetSink.h"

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

// The paper of the set-up, else the given one (tenths of a millimetre); full page, no margins.
void setPaper(QPrinter& qprinter, const PrintOptions& options, int width, int length) {
    qprinter.setFullPage(true);
    if (options.pageSize.isValid()) {
        qprinter.setPageLayout(QPageLayout(options.pageSize, options.orientation, QMarginsF()));
        return;
    }
    const double w = width / 10.0;
    const double l = length / 10.0;
    const bool landscape = w > l;
    const QPageSize size(landscape ? QSizeF(l, w) : QSizeF(w, l), QPageSize::Millimeter);
    qprinter.setPageLayout(
        QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
}

// The printer the set-up chose, else the one of the report's index; the paper and the choices.
// The paper is the report's own before a run and the last run's after it.
void prepare(QPrinter& qprinter, const Report& report, bool beforeRun = false) {
    const PrintOptions options = report.printer()->printOptions();
    const QStringList names = ReportPrintOut::systemPrinters();
    const int index = report.printerIndex();
    if (options.printerName.isEmpty() && index >= 0 && index < names.size())
        qprinter.setPrinterName(names[index]);
    qprinter.setDocName(report.reportTitle());
    if (beforeRun)
        setPaper(qprinter, options, report.page().width(), report.page().length());
    else
        ReportPrintOut::configure(qprinter, *report.printer());
    options.applyTo(qprinter);
}

// Sheets painted straight into a print job as they are laid out.
class JobSheets : public DeviceSheets {
public:
    JobSheets(const ReportPrinter& printer, PrintDevice& job)
        : DeviceSheets(printer, job.scale(), false), m_job(job) {}

protected:
    QPainter& openSheet(int sheet) override {
        QString error;
        if (sheet > 1 && !m_job.newSheet(sheet - 1, &error))
            throw ReportError(error);
        return m_job.painter();
    }
    void closeSheet(int) override {}

private:
    PrintDevice& m_job;
};

QString jobTitle(const Report& report, const PrintDelivery* delivery) {
    return delivery && !delivery->title.isEmpty() ? delivery->title : report.reportTitle();
}

// Where a job's PDF is made before it is handed over: a file without a name in the temporary folder.
QString spoolFile() {
    return QDir::tempPath() + QStringLiteral("/corvane-print.pdf");
}

// Always false: the error says that there is no printer to print on, and why when CUPS is silent.
bool noPrinter(QString* error) {
    QString unanswered;
    platform::printQueues(&unanswered);
    if (error)
        *error =
            unanswered.isEmpty()
                ? QStringLiteral("no printer: name one with --printer or set a default with lpoptions -d")
                : QStringLiteral("no printer: %1").arg(unanswered);
    return false;
}

// Hands a whole PDF of the job's sheets to the queue with the set-up's copies, sides and paper.
bool submit(const QString& queue, const QString& file, const PrintOptions& options,
            const ReportPrinter& printer, const QString& title, PrintDelivery* delivery, QString* error) {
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
    job.media = ReportPrintOut::mediaName(printer);
    const int id = submitPrintJob(job, error);
    if (id <= 0)
        return false;
    if (delivery) {
        delivery->queue = queue;
        delivery->jobId = id;
    }
    return true;
}

} // namespace

QStringList ReportPrintOut::systemPrinters() {
    return platform::printerNames();
}

void ReportPrintOut::configure(QPrinter& qprinter, const ReportPrinter& printer) {
    setPaper(qprinter, printer.printOptions(), printer.paperWidth(), printer.paperLength());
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
    PrintDevice job(qprinter);
    if (!job.open(error))
        return false;
    const QSizeF paper = printer.paperPixels() * job.scale();
    ShapedTexts texts;
    for (int i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !job.newSheet(i, error))
            return false;
        drawSheet(job.painter(), printer, sheets[i], QRectF(QPointF(0, 0), paper), &texts);
    }
    return job.close(error);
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
    const QString title = jobTitle(report, delivery);
    if (!options.outputFileName.isEmpty()) {
        if (!writePdf(printer, options.outputFileName, title, error))
            return false;
        if (delivery)
            delivery->file = options.outputFileName;
        return true;
    }
    const QString queue = chosenPrinter(report);
    if (queue.isEmpty())
        return noPrinter(error);
    // The job's sheets go to the print system as one PDF, which it copies and prints on both
    // sides as the options ask; the file is private and goes once the job is handed over.
    PrintOptions once = options;
    once.copies = 1;
    AtomicPdf spooled(spoolFile());
    if (!spooled.open(error) || !writeInto(spooled, printer, once, title, error))
        return false;
    return submit(queue, spooled.temporaryPath(), options, printer, title, delivery, error);
}

PrintOutcome ReportPrintOut::generateAndPrint(Report& report, const std::function<bool(SheetSink*)>& generate,
                                              QString* error, bool keepSheets, PrintDelivery* delivery) {
    const PrintOptions options = report.printer()->printOptions();
    const bool toFile = !options.outputFileName.isEmpty();
    // A range of sheets, and copies a PDF file holds one after the other, need the sheets kept; a
    // printer's copies are the print system's.
    const bool direct = !keepSheets && options.allPages() && (!toFile || std::max(1, options.copies) == 1);
    if (!direct) {
        if (!generate(nullptr))
            return PrintOutcome::NotGenerated;
        return printToSystem(report, error, delivery) ? PrintOutcome::Printed : PrintOutcome::Failed;
    }
    const QString queue = toFile ? QString() : chosenPrinter(report);
    if (!toFile && queue.isEmpty()) {
        noPrinter(error);
        return PrintOutcome::Failed;
    }
    // The caller may name the job after what was generated: the file's own title is the one known now.
    const QString title = jobTitle(report, delivery);
    AtomicPdf target(toFile ? options.outputFileName : spoolFile());
    if (!target.open(error))
        return PrintOutcome::Failed;
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(target.temporaryPath());
    qprinter.setDocName(title);
    setPaper(qprinter, options, report.page().width(), report.page().length());
    PrintDevice job(qprinter);
    if (!job.open(error))
        return PrintOutcome::Failed;
    JobSheets sheets(*report.printer(), job);
    // The device is painted on a thread of its own while the next sheets are laid out; it is
    // closed there too.
    PipelinedSheets pipeline(sheets, qprinter, &report.printer()->background());
    bool generated = false;
    try {
        generated = generate(&pipeline);
    } catch (...) {
        pipeline.abandon([&job](bool) { job.abandon(); });
        throw;
    }
    if (!generated) {
        pipeline.abandon([&job](bool) { job.abandon(); });
        return PrintOutcome::NotGenerated;
    }
    bool closed = false;
    QString closeError;
    try {
        pipeline.finish([&](bool failed) {
            if (failed)
                job.abandon();
            else
                closed = job.close(&closeError);
        });
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return PrintOutcome::Failed;
    }
    if (sheets.sheets() == 0) {
        if (error)
            *error = QStringLiteral("There are no pages to print");
        return PrintOutcome::Failed;
    }
    if (!closed || !target.check(error)) {
        if (!closed && error)
            *error = closeError;
        // The user knows the file by its name, not by the temporary one.
        if (error)
            error->replace(target.temporaryPath(), target.targetPath());
        return PrintOutcome::Failed;
    }
    if (toFile) {
        if (!target.commit(error))
            return PrintOutcome::Failed;
        if (delivery)
            delivery->file = options.outputFileName;
        return PrintOutcome::Printed;
    }
    return submit(queue, target.temporaryPath(), options, *report.printer(), jobTitle(report, delivery),
                  delivery, error)
               ? PrintOutcome::Printed
               : PrintOutcome::Failed;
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
