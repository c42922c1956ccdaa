#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QString>

class QPrinter;

namespace platform {

// The choices of a print set-up: where the pages go, how many copies in which order, which
// printed pages, and on what paper. Kept by the report's printer object and honoured by every
// print and PDF output of it.
struct PrintOptions {
    QString printerName;    // empty: the report's printer index, else the default printer
    QString outputFileName; // set: a PDF file instead of a printer
    int copies = 1;
    bool collate = true; // 1 2 3 1 2 3 rather than 1 1 2 2 3 3
    int fromPage = 0;    // printed sheets, 1-based; 0 and 0 mean every sheet
    int toPage = 0;
    QPageSize pageSize; // invalid: the paper the report was laid out on
    QPageLayout::Orientation orientation = QPageLayout::Portrait; // with pageSize
    enum class Duplex { None, LongSide, ShortSide };
    Duplex duplex = Duplex::None;

    bool allPages() const { return fromPage <= 0 && toPage <= 0; }
    // The range inside 1..sheets; empty (first > last) when nothing of it exists.
    int firstSheet() const { return allPages() ? 1 : std::max(1, fromPage); }
    int lastSheet(int sheets) const { return allPages() || toPage <= 0 ? sheets : std::min(toPage, sheets); }

    // What a print dialog left in a printer, and the other way round.
    static PrintOptions fromPrinter(const QPrinter& printer);
    void applyTo(QPrinter& printer) const;

    bool operator==(const PrintOptions&) const = default;
};

} // namespace platform
