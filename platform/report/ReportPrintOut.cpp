#include "platform/report/ReportPrintOut.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include "platform/components/NestedLoop.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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
    return QPrinterInfo::availablePrinterNames();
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

bool ReportPrintOut::printToSystem(const Report& report, QString* error) {
    const PrintOptions options = report.printer()->printOptions();
    QPrinter qprinter(QPrinter::HighResolution);
    prepare(qprinter, report);
    if (qprinter.outputFormat() == QPrinter::NativeFormat && qprinter.printerName().isEmpty() &&
        systemPrinters().isEmpty()) {
        if (error)
            *error = QStringLiteral("No printer is installed");
        return false;
    }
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
