#include "platform/report/ReportPrintOut.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/SheetSink.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

bool noPrinter(const QPrinter& qprinter, QString* error) {
    if (qprinter.outputFormat() == QPrinter::NativeFormat && qprinter.printerName().isEmpty() &&
        ReportPrintOut::systemPrinters().isEmpty()) {
        if (error)
            *error = QStringLiteral("No printer is installed");
        return true;
    }
    return false;
}

// Sheets painted straight into a print job as they are laid out.
class JobSheets : public DeviceSheets {
public:
    JobSheets(const ReportPrinter& printer, PrintJob& job)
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
    PrintJob& m_job;
};

} // namespace

QStringList ReportPrintOut::systemPrinters() {
    return QPrinterInfo::availablePrinterNames();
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
    PrintJob job(qprinter);
    if (!job.open(error))
        return false;
    const QSizeF paper = printer.paperPixels() * job.scale();
    for (int i = 0; i < sheets.size(); ++i) {
        if (i > 0 && !job.newSheet(i, error))
            return false;
        drawSheet(job.painter(), printer, sheets[i], QRectF(QPointF(0, 0), paper));
    }
    return job.close(error);
}

bool ReportPrintOut::writePdf(const ReportPrinter& printer, const QString& path, const QString& title,
                              QString* error) {
    const PrintOptions options = printer.printOptions();
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(path);
    qprinter.setDocName(title);
    configure(qprinter, printer);
    qprinter.setCopyCount(std::max(1, options.copies));
    qprinter.setCollateCopies(options.collate);
    return print(printer, qprinter, options.firstSheet(), options.lastSheet(printer.pageCount()), error);
}

PrintOutcome ReportPrintOut::generateAndPrint(Report& report, const std::function<bool(SheetSink*)>& generate,
                                              QString* error, bool keepSheets) {
    const PrintOptions options = report.printer()->printOptions();
    QPrinter qprinter(QPrinter::HighResolution);
    prepare(qprinter, report, true);
    // Copies the device cannot make and a range of sheets need the sheets kept.
    const bool direct =
        !keepSheets && options.allPages() && (qprinter.supportsMultipleCopies() || qprinter.copyCount() <= 1);
    if (!direct) {
        if (!generate(nullptr))
            return PrintOutcome::NotGenerated;
        return printToSystem(report, error) ? PrintOutcome::Printed : PrintOutcome::Failed;
    }
    if (noPrinter(qprinter, error))
        return PrintOutcome::Failed;
    PrintJob job(qprinter);
    if (!job.open(error))
        return PrintOutcome::Failed;
    JobSheets sheets(*report.printer(), job);
    if (!generate(&sheets)) {
        job.abandon();
        return PrintOutcome::NotGenerated;
    }
    if (sheets.sheets() == 0) {
        job.abandon();
        if (error)
            *error = QStringLiteral("There are no pages to print");
        return PrintOutcome::Failed;
    }
    return job.close(error) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

bool ReportPrintOut::printToSystem(const Report& report, QString* error) {
    const PrintOptions options = report.printer()->printOptions();
    QPrinter qprinter(QPrinter::HighResolution);
    prepare(qprinter, report);
    if (noPrinter(qprinter, error))
        return false;
    const ReportPrinter& printer = *report.printer();
    return print(printer, qprinter, options.firstSheet(), options.lastSheet(printer.pageCount()), error);
}

bool ReportPrintOut::printSetup(Report& report, QWidget* parent) {
    QPrinter qprinter(QPrinter::HighResolution);
    prepare(qprinter, report);
    QPrintDialog dialog(&qprinter, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    const int pages = report.printer()->pageCount();
    dialog.setMinMax(1, pages > 0 ? pages : 9999);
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
