#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;
class QWidget;

namespace platform {

class Report;
class ReportPrinter;
class SheetSink;

enum class PrintOutcome { Printed, NotGenerated, Failed };

// Sending generated sheets to a QPrinter: a system printer or a PDF file. Printing and PDF
// output honour the choices of the last print set-up kept in the report's printer object
// (printer or file, copies, collation, range of printed pages, paper).
struct ReportPrintOut {
    static QStringList systemPrinters(); // the system printer list the printer index counts in

    // Sets the paper of the last run, or the paper chosen in the print set-up; full page, no margins.
    static void configure(QPrinter& qprinter, const ReportPrinter& printer);
    // Prints sheets from..to (1-based, to = -1 for the last) in the copies and order the QPrinter
    // asks for; copies a device cannot make itself (a PDF file) are printed one after the other.
    // Sheets print at their real size from the paper's top left. False with an error text when
    // there is nothing to print or the device cannot be opened.
    static bool print(const ReportPrinter& printer, QPrinter& qprinter, int from = 1, int to = -1,
                      QString* error = nullptr);
    // The set-up's copies, collation, range and paper into a PDF file at path.
    static bool writePdf(const ReportPrinter& printer, const QString& path, const QString& title = {},
                         QString* error = nullptr);
    // Prints the report's generated sheets as the set-up chose: on its printer (else the printer
    // of the report's printer index, else the default printer) or into its PDF file.
    static bool printToSystem(const Report& report, QString* error = nullptr);
    // Generates and prints in one: generate runs the report with the sink it is given. Where
    // nothing needs the sheets again (every sheet, copies the device makes itself) they are
    // painted straight onto the opened device as they are laid out; otherwise generate gets no
    // sink, the sheets are kept and then printed. NotGenerated when generate answered false (the
    // report's printer says why); a job that did not finish leaves no file. keepSheets keeps
    // them in any case (a preview still shows them).
    static PrintOutcome generateAndPrint(Report& report, const std::function<bool(SheetSink*)>& generate,
                                         QString* error = nullptr, bool keepSheets = false);

    // The print set-up dialog, opened with the choices kept so far; on OK every choice is kept in
    // the report's printer object and the report takes the chosen printer's index. Returns
    // whether the user confirmed. Before the report is generated its page count is unknown: any
    // page range may then be chosen.
    static bool printSetup(Report& report, QWidget* parent = nullptr);
};

} // namespace platform
