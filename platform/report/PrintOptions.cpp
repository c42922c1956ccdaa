/*
 * Copies print settings between a PrintOptions value and a QPrinter, one function for each
 * direction. Copy counts below 1 become 1 both ways, and a page range is put in order on its way
 * into the printer.
 */
#include "platform/report/PrintOptions.h"

#include <QPrinter>

#include <limits>

namespace platform {

PrintOptions PrintOptions::fromPrinter(const QPrinter& printer) {
    PrintOptions o;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        o.outputFileName = printer.outputFileName();
    else
        o.printerName = printer.printerName();
    o.copies = std::max(1, printer.copyCount());
    o.collate = printer.collateCopies();
    // With any other kind of range both ends stay 0, which means every sheet.
    if (printer.printRange() == QPrinter::PageRange) {
        o.fromPage = printer.fromPage();
        o.toPage = printer.toPage();
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexLongSide:
        o.duplex = Duplex::LongSide;
        break;
    case QPrinter::DuplexShortSide:
        o.duplex = Duplex::ShortSide;
        break;
    default:
        o.duplex = Duplex::None;
        break;
    }
    const QPageLayout layout = printer.pageLayout();
    o.pageSize = layout.pageSize();
    o.orientation = layout.orientation();
    return o;
}

void PrintOptions::applyTo(QPrinter& printer) const {
    // A file name wins over a printer name; with neither, the printer keeps its current
    // destination.
    if (!outputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFileName);
    } else if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
    printer.setCopyCount(std::max(1, copies));
    printer.setCollateCopies(collate);
    printer.setDuplex(duplex == Duplex::LongSide    ? QPrinter::DuplexLongSide
                      : duplex == Duplex::ShortSide ? QPrinter::DuplexShortSide
                                                    : QPrinter::DuplexNone);
    if (allPages()) {
        printer.setPrintRange(QPrinter::AllPages);
    } else {
        printer.setPrintRange(QPrinter::PageRange);
        const int first = std::max(1, fromPage);
        // An open end becomes the largest int: 3 and 0 give 3 up to that limit, while 5 and 2 give
        // 5 to 5.
        printer.setFromTo(first, toPage > 0 ? std::max(first, toPage) : std::numeric_limits<int>::max());
    }
    // Without a valid size the printer's own page layout stays.
    if (pageSize.isValid()) {
        printer.setFullPage(true);
        printer.setPageLayout(QPageLayout(pageSize, orientation, QMarginsF()));
    }
}

} // namespace platform
