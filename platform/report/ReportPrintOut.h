#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/PrintOptions.h"

#include <functional>

class QPrinter;
class QWidget;

namespace platform {

class AtomicPdf;
class Report;
class ReportPrinter;
class SheetSink;

enum class PrintOutcome { Printed, NotGenerated, Failed };

// Where a print went, and who it was for: the caller names the job's title and user (empty: the
// report's title, the user of this process); the print says which file it wrote or which queue
// took it under which job ID.
struct PrintDelivery {
    QString title;
    QString user;
    QString file;  // the PDF file written
    QString queue; // or the printer that took the job
    int jobId = 0; // the job ID the print system gave it
};

// Sending generated sheets to a QPrinter: a system printer or a PDF file. Printing and PDF
// output honour the choices of the last print set-up kept in the report's printer object
// (printer or file, copies, collation, range of printed pages, paper, both sides).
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
    // The set-up's copies, collation, range and paper into a PDF file at path; the file appears
    // whole or not at all, and an earlier file of the name stays when anything fails.
    static bool writePdf(const ReportPrinter& printer, const QString& path, const QString& title = {},
                         QString* error = nullptr);
    // Prints the report's generated sheets as the set-up chose: into its PDF file, or as a job of
    // its printer (else the printer of the report's printer index, else the default printer),
    // which the print system must have accepted. The job carries the copies, collation, sides
    // and paper as job options; the sheets go as one PDF.
    static bool printToSystem(const Report& report, QString* error = nullptr,
                              PrintDelivery* delivery = nullptr);
    // The printer a print of the report goes to when it goes to a printer; empty when none is
    // chosen and the system has no default.
    static QString chosenPrinter(const Report& report);
    // The paper as the print system names it: "A4", "Letter", or "Custom.WxHmm".
    static QString mediaName(const ReportPrinter& printer);
    // Generates and prints in one: generate runs the report with the sink it is given. Where
    // nothing needs the sheets again (every sheet; copies a PDF file needs are the sheets again)
    // they are painted straight into the job's PDF as they are laid out, which then becomes the
    // set-up's file or goes to its printer as printToSystem's does; otherwise generate gets no
    // sink, the sheets are kept and then printed. NotGenerated when generate answered false (the
    // report's printer says why); a job that did not finish leaves no file. keepSheets keeps
    // them in any case (a preview still shows them).
    static PrintOutcome generateAndPrint(Report& report, const std::function<bool(SheetSink*)>& generate,
                                         QString* error = nullptr, bool keepSheets = false,
                                         PrintDelivery* delivery = nullptr);

    // The print set-up dialog, opened with the choices kept so far; on OK every choice is kept in
    // the report's printer object and the report takes the chosen printer's index. Returns
    // whether the user confirmed. Before the report is generated its page count is unknown: any
    // page range may then be chosen.
    static bool printSetup(Report& report, QWidget* parent = nullptr);

private:
    static bool writeInto(AtomicPdf& target, const ReportPrinter& printer, const PrintOptions& options,
                          const QString& title, QString* error);
    static bool writePdfFile(const ReportPrinter& printer, const PrintOptions& options, const QString& path,
                             const QString& title, QString* error);
};

} // namespace platform
