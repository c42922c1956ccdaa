/*
 * Runs one print job on a borrowed QPrinter, which must outlive it, through a QPainter it owns.
 * The painter's active state is the only record of an open job, so open comes before drawing or
 * asking for sheets, and close or abandon ends it.
 */
#include "platform/report/PrintDevice.h"

#include <QPainter>
#include <QPrinter>

namespace platform {

PrintDevice::PrintDevice(QPrinter& printer) : m_printer(printer), m_painter(new QPainter) {}

PrintDevice::~PrintDevice() {
    if (isOpen())
        abandon();
}

bool PrintDevice::open(QString* error) {
    if (m_painter->begin(&m_printer))
        return true;
    if (error)
        *error = QStringLiteral("Cannot open the printer \"%1\"")
                     .arg(m_printer.printerName().isEmpty() ? m_printer.outputFileName()
                                                            : m_printer.printerName());
    return false;
}

bool PrintDevice::isOpen() const {
    return m_painter->isActive();
}

QPainter& PrintDevice::painter() {
    return *m_painter;
}

double PrintDevice::scale() const {
    // At 600 dpi this gives 6.25.
    return m_printer.resolution() / 96.0;
}

bool PrintDevice::newSheet(int sheetsDone, QString* error) {
    if (m_printer.newPage())
        return true;
    if (error)
        *error = QStringLiteral("The printer stopped after %1 pages").arg(sheetsDone);
    return false;
}

bool PrintDevice::close(QString* error) {
    if (m_painter->end())
        return true;
    if (error)
        *error = QStringLiteral("Cannot finish the print job");
    abandon();
    return false;
}

void PrintDevice::abandon() {
    if (m_painter->isActive()) {
        // Abort comes while the painter is still active; ending it first would complete the job.
        m_printer.abort();
        m_painter->end();
    }
}

} // namespace platform
