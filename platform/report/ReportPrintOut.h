#pragma once

#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace platform {

class Report;
class ReportPrinter;

// Sending generated sheets to a QPrinter: a system printer or a PDF file.
struct ReportPrintOut {
    static QStringList systemPrinters(); // the system printer list the printer index counts in

    // Sets the paper of the last run, full page, no margins.
    static void configure(QPrinter& qprinter, const ReportPrinter& printer);
    // Prints sheets from..to (1-based, to = -1 for the last). False with an error text when there
    // is nothing to print or the device cannot be opened.
    static bool print(const ReportPrinter& printer, QPrinter& qprinter, int from = 1, int to = -1,
                      QString* error = nullptr);
    static bool writePdf(const ReportPrinter& printer, const QString& path, const QString& title = {},
                         QString* error = nullptr);
    // Prints the report's generated sheets on the printer of its printer index.
    static bool printToSystem(const Report& report, QString* error = nullptr);

    // The print set-up dialog on the report's printer; on OK the report takes the chosen printer's
    // index (and the run's copies are not kept). Returns whether the user confirmed.
    static bool printSetup(Report& report, QWidget* parent = nullptr);
};

} // namespace platform
