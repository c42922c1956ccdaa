#include "platform/report/ReportPrintOut.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

QStringList ReportPrintOut::systemPrinters() {
    return QPrinterInfo::availablePrinterNames();
}

void ReportPrintOut::configure(QPrinter& qprinter, const ReportPrinter& printer) {
    const double w = printer.paperWidth() / 10.0;
    const double l = printer.paperLength() / 10.0;
    const bool landscape = w > l;
    const QPageSize size(landscape ? QSizeF(l, w) : QSizeF(w, l), QPageSize::Millimeter);
    qprinter.setFullPage(true);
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
    QPainter p;
    if (!p.begin(&qprinter)) {
        if (error)
            *error = QStringLiteral("Cannot open the printer \"%1\"")
                         .arg(qprinter.printerName().isEmpty() ? qprinter.outputFileName()
                                                               : qprinter.printerName());
        return false;
    }
    const QRectF target = QRectF(qprinter.paperRect(QPrinter::DevicePixel));
    for (int s = first; s <= last; ++s) {
        if (s > first)
            qprinter.newPage();
        drawSheet(p, printer, s, QRectF(0, 0, target.width(), target.height()));
    }
    p.end();
    return true;
}

bool ReportPrintOut::writePdf(const ReportPrinter& printer, const QString& path, const QString& title,
                              QString* error) {
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(path);
    qprinter.setDocName(title);
    configure(qprinter, printer);
    return print(printer, qprinter, 1, -1, error);
}

bool ReportPrintOut::printToSystem(const Report& report, QString* error) {
    QPrinter qprinter(QPrinter::HighResolution);
    const QStringList names = systemPrinters();
    const int index = report.printerIndex();
    if (index >= 0 && index < names.size())
        qprinter.setPrinterName(names[index]);
    if (qprinter.printerName().isEmpty() && qprinter.outputFormat() == QPrinter::NativeFormat &&
        names.isEmpty()) {
        if (error)
            *error = QStringLiteral("No printer is installed");
        return false;
    }
    qprinter.setDocName(report.reportTitle());
    configure(qprinter, *report.printer());
    return print(*report.printer(), qprinter, 1, -1, error);
}

bool ReportPrintOut::printSetup(Report& report, QWidget* parent) {
    QPrinter qprinter(QPrinter::HighResolution);
    const QStringList names = systemPrinters();
    const int index = report.printerIndex();
    if (index >= 0 && index < names.size())
        qprinter.setPrinterName(names[index]);
    configure(qprinter, *report.printer());
    QPrintDialog dialog(&qprinter, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int chosen = int(names.indexOf(qprinter.printerName()));
    if (chosen >= 0)
        report.setPrinterIndex(chosen);
    return true;
}

} // namespace platform
