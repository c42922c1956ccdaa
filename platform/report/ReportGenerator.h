#pragma once

#include "platform/report/PaintRecording.h"
#include "platform/report/Report.h"
#include "platform/report/ReportControl.h"

#include <QPainter>
#include <QStringList>
#include <memory>

namespace platform {

class ReportBand;
class ReportGroup;
class ReportPrinter;

// One run of a report over its dataset: bands are laid out top to bottom on logical pages and
// kept as sheet recordings in the report's printer. Event order: the report's BeforePrint;
// then for each logical page OnStartPage, its bands (each band's BeforePrint, then its controls'
// print events as they draw), OnEndPage. A band's BeforePrint fires once the page it goes on is
// decided, so the event sees the page it prints on.
//
// With page bands the rows of a page and the attach-detail band share the room of one detail
// band plus the attach-detail band: the first row takes the detail band's place, each further
// row takes its height from the attach-detail band, which prints below the last row in what is
// left. A page thus holds attach-detail height div detail height + 1 rows, and the bands after
// the attach-detail band (the page end band) stand at the same place on every page.
class ReportGenerator {
public:
    ReportGenerator(Report& report, const GenerateOptions& options);
    ~ReportGenerator();
    bool run();

private:
    struct Cancelled {};

    void runBody();
    void printRows();
    void printGroupFooters(int fromLevel, bool atEnd);
    void printGroupHeader(int level);
    // Prints a band (and its child); false when its event suppressed it. A band that does not fit
    // moves to a new page unless placeOnly is set.
    bool printBand(ReportBand* band, bool placeOnly = false, bool withChild = true);
    bool fits(const ReportBand* band) const;
    bool sharedRowRoom() const; // rows share the attach-detail band's room
    double rowRoom() const;
    int rowsPerPage() const;
    void drawBand(ReportBand* band);
    void endSheetPainter();
    void ensurePage();
    void openPage();
    void closePage(bool last);
    void newPageForFlow();
    void printPageClosingBands();
    bool isPageClosingBand(const ReportBand* band) const;
    double closingBandsHeight() const;
    double flowLimit() const;
    double pageFooterHeight() const;
    void finishSheet();
    void checkCancel() const;

    Report& m_report;
    GenerateOptions m_options;
    ReportPrinter& m_printer;
    ClientDataSet* m_dataSet = nullptr;
    QList<ReportGroup*> m_groups;
    QList<ReportBand*> m_details;
    bool m_pageBands = false; // full- or half-page style with page bands
    bool m_halfPage = false;

    SheetSink* m_sink = nullptr;             // null: sheets recorded into the printer
    std::unique_ptr<PaintRecording> m_sheet; // the sheet being laid out, when recorded
    QPainter m_painter;
    QPainter* m_p = &m_painter; // where the sheet being laid out is drawn
    bool m_sheetOpen = false;
    int m_pagesOnSheet = 0;
    bool m_pageOpen = false;
    bool m_pageHasFlow = false; // something besides the page header and repeated headers
    bool m_titlePrinted = false;
    bool m_closingPage = false;
    int m_logicalPage = 0;
    int m_openGroups = 0; // group headers printed for the current row's groups
    double m_left = 0;
    double m_y = 0;
    double m_pageTop = 0;
    double m_rowsTop = 0; // where the rows of the page begin: below the page start band
    int m_pageRows = 0;   // page detail rows on the page
    double m_pageBottom = 0;
    QSizeF m_paper;
    QList<QRectF> m_backgroundPlaces;
};

} // namespace platform
