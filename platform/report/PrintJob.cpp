/*
 * Runs one print job on a borrowed QPrinter, drawing through an owned QPainter whose active state
 * tells whether the job is open. Open comes first, newSheet between sheets, then close or abandon;
 * abandon deletes a PDF's file, and a failed close calls it too.
 */
#include "platform/report/PrintJob.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace platform {

PrintJob::PrintJob(QPrinter& printer) : m_printer(printer), m_painter(new QPainter) {}

PrintJob::~PrintJob() {
    // The check matters: abandon after a successful close would delete the finished PDF.
    if (isOpen())
        abandon();
}

bool PrintJob::open(QString* error) {
    if (m_painter->begin(&m_printer))
        return true;
    if (error)
        *error = QStringLiteral("Cannot open the printer \"%1\"")
                     .arg(m_printer.printerName().isEmpty() ? m_printer.outputFileName()
                                                            : m_printer.printerName());
    return false;
}

bool PrintJob::isOpen() const {
    return m_painter->isActive();
}

QPainter& PrintJob::painter() {
    return *m_painter;
}

double PrintJob::scale() const {
    return m_printer.resolution() / 96.0;
}

bool PrintJob::newSheet(int sheetsDone, QString* error) {
    if (m_printer.newPage())
        return true;
    if (error)
        *error = QStringLiteral("The printer stopped after %1 pages").arg(sheetsDone);
    return false;
}

bool PrintJob::close(QString* error) {
    if (m_painter->end())
        return true;
    if (error)
        *error = QStringLiteral("Cannot finish the print job");
    abandon();
    return false;
}

void PrintJob::abandon() {
    if (m_painter->isActive()) {
        m_printer.abort();
        m_painter->end();
    }
    // Outside the check above, so the PDF also goes when close has already left the painter
    // inactive.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && !m_printer.outputFileName().isEmpty())
        QFile::remove(m_printer.outputFileName());
}

} // namespace platform
