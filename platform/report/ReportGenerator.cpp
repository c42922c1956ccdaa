/*
 * Runs a report over its dataset and lays its bands out page by page. run prepares the printer and
 * calls runBody, which walks the rows through printRows. Bands go through printBand, which picks
 * the page, raises the event and calls drawBand. m_y is the shared cursor: drawBand moves it down,
 * and fits compares it with the room left. openPage and closePage bracket a logical page, and
 * finishSheet hands the sheet to the sink or the printer. Cancelling and errors travel as
 * exceptions to run, which turns them into the printer's end status.
 */
#include "platform/report/ReportGenerator.h"

#include "platform/report/ReportBand.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportText.h"
#include "platform/report/SheetSink.h"

#include <QPainterPath>

#include <exception>

namespace platform {

// The report and its printer are held by reference, so both must outlive the generator.
ReportGenerator::ReportGenerator(Report& report, const GenerateOptions& options)
    : m_report(report), m_options(options), m_printer(*report.printer()), m_sink(options.sink) {}

ReportGenerator::~ReportGenerator() {
    endSheetPainter();
}

void ReportGenerator::endSheetPainter() {
    // A device sink's painter belongs to its device, which the caller closes or abandons.
    if (m_painter.isActive())
        m_painter.end();
    m_sheetOpen = false;
}

bool ReportGenerator::run() {
    const ReportPage& page = m_report.page();
    m_halfPage = m_report.pageStyle() == PageStyle::HalfPage;
    m_pageBands = m_report.pageStyle() != PageStyle::None;
    m_printer.begin(page.width(), page.length(), m_halfPage);
    m_paper = page.paperPixels();
    m_left = tenthsMmToPixels(page.value(PageValue::LeftMargin));

    // Where the background goes on a sheet: at the top left of each logical page's printable area.
    const QSizeF bg = m_report.backgroundSizePixels();
    const double top = tenthsMmToPixels(page.value(PageValue::TopMargin));
    m_backgroundPlaces = {QRectF(QPointF(m_left, top), bg)};
    // The lower page's place starts at half the paper height with no top margin, the same point
    // openPage uses as that page's top.
    if (m_halfPage)
        m_backgroundPlaces << QRectF(QPointF(m_left, m_paper.height() / 2), bg);
    if (m_report.printBackground())
        m_printer.setBackground(m_report.backgroundImage(), m_report.backgroundPicture(), m_backgroundPlaces,
                                m_report.backgroundPainter());

    // Cancelled does not derive from std::exception and so needs its own handler. Both handlers
    // end the painter before the printer learns that the run is over.
    try {
        runBody();
    } catch (const Cancelled&) {
        endSheetPainter();
        m_printer.end(PrinterStatus::Cancelled);
        return false;
    } catch (const std::exception& e) {
        endSheetPainter();
        m_printer.end(PrinterStatus::Failed, QString::fromStdString(e.what()));
        return false;
    }
    m_printer.end(PrinterStatus::Finished);
    return true;
}

void ReportGenerator::runBody() {
    bool print = true;
    m_report.OnBeforePrint(&m_report, print);
    if (!print)
        throw Cancelled{};

    m_dataSet = m_report.dataSet();
    m_groups = m_report.groups();
    m_details = m_report.bands(int(BandType::Detail));
    if (m_pageBands && m_report.pageDetailBand() && !m_details.contains(m_report.pageDetailBand()))
        m_details.prepend(m_report.pageDetailBand());

    // Without rows and without printIfEmpty the run still ends as Finished, with no sheet. With
    // printIfEmpty a page is opened, so the title and summary bands can print.
    const bool hasRows = m_dataSet && m_dataSet->active() && !m_dataSet->isEmpty();
    if (!hasRows && !m_report.printIfEmpty())
        return;

    ensurePage();
    if (hasRows)
        printRows();
    for (ReportBand* b : m_report.bands(int(BandType::Summary)))
        printBand(b);
    closePage(true);
}

void ReportGenerator::printRows() {
    // Group changes are found by looking one row ahead: the values of the row just printed are
    // compared with those of the next one before any footer prints.
    ClientDataSet& ds = *m_dataSet;
    ds.first();
    const int n = int(m_groups.size());
    QStringList values(n);
    for (int g = 0; g < n; ++g)
        values[g] = m_groups[g]->expression().evaluateText(ds);
    int level = 0; // groups from this level on start with the current row

    while (true) {
        checkCancel();
        for (int g = level; g < n; ++g)
            printGroupHeader(g);
        for (ReportBand* d : m_details)
            printBand(d);

        ds.next();
        if (ds.eof()) {
            printGroupFooters(0, true);
            return;
        }
        QStringList next(n);
        for (int g = 0; g < n; ++g)
            next[g] = m_groups[g]->expression().evaluateText(ds);
        // The outermost changed group decides, and the groups inside it restart too. If the values
        // go from (A, 1, x) to (A, 2, x), level becomes 1, so groups 1 and 2 both get footers and
        // new headers although x stayed the same. With no change level stays n and no header
        // prints.
        level = n;
        for (int g = 0; g < n; ++g) {
            if (next[g] != values[g]) {
                level = g;
                break;
            }
        }
        if (level < n) {
            // Footers print with the group's last row current.
            ds.prior();
            printGroupFooters(level, false);
            ds.next();
        }
        values = next;
    }
}

void ReportGenerator::printGroupFooters(int fromLevel, bool atEnd) {
    // Footers run from the innermost group outwards. While the footer of group g prints,
    // m_openGroups is still g + 1, so a page break there repeats that group's header as well.
    for (int g = int(m_groups.size()) - 1; g >= fromLevel; --g) {
        ReportBand* footer = m_groups[g]->footerBand();
        // A footer that doubles as a page closing band is left to printPageClosingBands; printing
        // it here too would show it twice.
        if (footer && !isPageClosingBand(footer))
            printBand(footer);
        m_openGroups = g;
        // With page bands every group of the page start band fills pages of its own.
        if (!atEnd && m_pageBands && m_groups[g] == m_report.pageStartBand())
            closePage(false);
    }
}

void ReportGenerator::printGroupHeader(int level) {
    ReportGroup* group = m_groups[level];
    // Only the outer groups count as open until this header is printed. Otherwise a page break on
    // the way would repeat this header and then print it again.
    m_openGroups = level;
    const bool ownPage = group->forceNewPage() || (m_pageBands && group == m_report.pageStartBand());
    // A page that holds nothing but its headers is used as it is, so no blank page comes before
    // the group.
    if (ownPage && m_pageOpen && m_pageHasFlow)
        newPageForFlow();
    ensurePage();
    printBand(group);
    m_openGroups = level + 1;
}

bool ReportGenerator::printBand(ReportBand* band, bool placeOnly, bool withChild) {
    if (!band || !band->enabled())
        return false;
    ensurePage();
    // The page is settled before the event runs. A band that does not fit still prints on a page
    // without flow, so one taller than the page does not leave a page of headers behind it.
    if (!placeOnly && m_pageHasFlow && !fits(band))
        newPageForFlow();
    bool print = true;
    band->OnBeforePrint(band, print);
    if (!print)
        return false;
    // An event that made its band taller than the room left moves it on rather than letting it
    // run into the bands below.
    if (!placeOnly && m_pageHasFlow && !fits(band))
        newPageForFlow();
    drawBand(band);
    m_pageHasFlow = true;
    if (!placeOnly && band == m_report.pageDetailBand())
        ++m_pageRows;
    // The child follows the same placement rule as its parent. A disabled or suppressed parent has
    // returned by now, so its child does not print either.
    if (withChild) {
        if (ReportBand* child = band->childBand())
            printBand(child, placeOnly);
    }
    // Set after the child has printed, and again when the band repeats on a new page, so the rows'
    // room is measured from below both.
    if (m_pageBands && band == m_report.pageStartBand())
        m_rowsTop = m_y;
    return true;
}

bool ReportGenerator::sharedRowRoom() const {
    // rowRoom and rowsPerPage dereference both bands, so they may be called only when this holds.
    return m_pageBands && m_report.pageDetailBand() && m_report.pageAttachDetailBand();
}

double ReportGenerator::rowRoom() const {
    return m_report.pageDetailBand()->height() + m_report.pageAttachDetailBand()->height();
}

int ReportGenerator::rowsPerPage() const {
    const int detail = m_report.pageDetailBand()->height();
    const int attach = m_report.pageAttachDetailBand()->height();
    // Whole division: a detail height of 20 and an attach height of 70 give 70 / 20 + 1 = 4 rows,
    // which fill 80 of the 90 pixels of room. A height of zero on either band gives one row and
    // keeps the division away from zero.
    return detail > 0 && attach > 0 ? attach / detail + 1 : 1;
}

bool ReportGenerator::fits(const ReportBand* band) const {
    const double bottom = m_y + band->height();
    // The small tolerance keeps rounding in the summed heights from pushing out a band that fits
    // exactly.
    if (bottom > flowLimit() + 0.001)
        return false;
    if (!sharedRowRoom())
        return true;
    if (band == m_report.pageDetailBand() && m_pageRows >= rowsPerPage())
        return false;
    // This bound holds for other flowing bands too, such as group footers, and not just for the
    // detail rows.
    return bottom - m_rowsTop <= rowRoom() + 0.001;
}

namespace {

// A picture may be drawn over the sheet's recording, after everything else, when no control
// printed after it on its band covers any of its place.
bool drawnLastOnBand(const QList<ReportControl*>& controls, qsizetype index) {
    const ReportControl* c = controls[index];
    const QRectF place(c->left(), c->top(), c->width(), c->height());
    for (qsizetype i = index + 1; i < controls.size(); ++i) {
        const ReportControl* later = controls[i];
        if (later->enabled() &&
            place.intersects(QRectF(later->left(), later->top(), later->width(), later->height())))
            return false;
    }
    return true;
}

} // namespace

void ReportGenerator::drawBand(ReportBand* band) {
    PrintContext ctx{&m_report, m_logicalPage, {}};
    const QPointF origin(m_left, m_y);
    QPainter& painter = *m_p;

    // Texts are prepared in order (their print events run as before); the opaque fills of a run
    // of them go into one path, drawn before their texts. A fill that would cover a text of the
    // run ends the run first, so what shows stays the same.
    struct Pending {
        ReportText* text;
        ReportText::Prepared prepared;
    };
    QList<Pending> run;
    QPainterPath fills;
    QColor fillColor;
    // Draws the collected fills, then the texts over them, and starts an empty run. It has to be
    // called once more after the last control, or the final run would be lost.
    const auto flush = [&] {
        if (!fills.isEmpty())
            painter.fillPath(fills, fillColor);
        fills = QPainterPath();
        for (const Pending& p : run)
            p.text->paintText(painter, origin, p.prepared);
        run.clear();
    };

    const QList<ReportControl*>& controls = band->controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        ReportControl* c = controls[i];
        if (!c->enabled())
            continue;
        if (auto* text = qobject_cast<ReportText*>(c)) {
            ReportText::Prepared prepared = text->prepare(ctx);
            if (!text->transparent()) {
                const QRectF fill = prepared.rect.translated(origin);
                const QColor color = toQColor(text->color());
                // The path is filled with a single colour, so a fill of another colour cannot join
                // the run.
                bool covers = !run.isEmpty() && color != fillColor;
                for (qsizetype k = 0; k < run.size() && !covers; ++k)
                    covers = !run[k].prepared.text.isEmpty() &&
                             fill.intersects(run[k].prepared.rect.translated(origin));
                if (covers)
                    flush();
                fillColor = color;
                fills.addRect(fill);
            }
            run.append(Pending{text, std::move(prepared)});
            continue;
        }
        // Any other control is drawn at once, so the texts collected before it must be painted
        // first to stay beneath it.
        flush();
        const bool picture = qobject_cast<ReportImage*>(c) != nullptr;
        // Only recorded sheets offer the printer's placeImage. The hook is taken away again after
        // the control, so it does not reach the next one, which may be covered.
        if (picture && !m_sink && drawnLastOnBand(controls, i))
            ctx.placeImage = [this](QPainter& p, const QRectF& target, const QImage& image,
                                    const QRectF& source) {
                return m_printer.placeImage(p, target, image, source);
            };
        c->print(painter, origin, ctx);
        ctx.placeImage = nullptr;
    }
    flush();
    // The height is read after the controls have drawn, so a change made by their events moves the
    // next band.
    m_y += band->height();
}

void ReportGenerator::ensurePage() {
    if (!m_pageOpen)
        openPage();
}

void ReportGenerator::openPage() {
    ++m_logicalPage;
    const ReportPage& page = m_report.page();
    // Odd logical pages take the upper half and open a sheet; even ones continue on the sheet
    // already open.
    const bool lowerHalf = m_halfPage && m_logicalPage % 2 == 0;
    if (!m_sheetOpen) {
        if (m_sink) {
            m_p = &m_sink->beginSheet();
        } else {
            if (!m_sheet) {
                // Kept pages are laid out as on a 96-dpi picture of the page.
                static const QImage like(1, 1, QImage::Format_RGB32);
                m_sheet = std::make_unique<PaintRecording>(like);
            }
            m_sheet->clear();
            if (!m_painter.begin(m_sheet.get()))
                throw std::runtime_error("cannot record a page");
            m_p = &m_painter;
        }
        m_sheetOpen = true;
        m_pagesOnSheet = 0;
    }
    ++m_pagesOnSheet;
    if (m_sink && m_report.printBackground())
        m_sink->beginPage(m_pagesOnSheet - 1);
    // The halves meet at mid-paper and only the outer edges have margins. On paper 1056 pixels
    // high with 10 mm margins (about 37.8 pixels), page 1 runs from 37.8 to 528 and page 2 from
    // 528 to 1018.2.
    if (m_halfPage) {
        const double half = m_paper.height() / 2;
        m_pageTop = lowerHalf ? half : tenthsMmToPixels(page.value(PageValue::TopMargin));
        m_pageBottom =
            lowerHalf ? m_paper.height() - tenthsMmToPixels(page.value(PageValue::BottomMargin)) : half;
    } else {
        m_pageTop = tenthsMmToPixels(page.value(PageValue::TopMargin));
        m_pageBottom = m_paper.height() - tenthsMmToPixels(page.value(PageValue::BottomMargin));
    }
    m_y = m_pageTop;
    m_rowsTop = m_pageTop;
    m_pageRows = 0;
    // Must be set before the header bands print: printBand calls ensurePage, which would otherwise
    // open yet another page.
    m_pageOpen = true;
    m_pageHasFlow = false;

    m_report.OnStartPage(&m_report);
    if (m_logicalPage > 1 || m_report.firstPageHeader()) {
        for (ReportBand* b : m_report.bands(int(BandType::PageHeader)))
            printBand(b, true);
    }
    if (!m_titlePrinted) {
        m_titlePrinted = true;
        for (ReportBand* b : m_report.bands(int(BandType::Title)))
            printBand(b, true);
    }
    // Page header and title do not count as flow, so the first band after them stays on this page
    // whatever its height.
    m_pageHasFlow = false;
    m_rowsTop = m_y;
}

void ReportGenerator::newPageForFlow() {
    closePage(false);
    // openPage resets m_y and the row count, so the repeated headers go below the page header.
    openPage();
    // Headers of the groups still open print again on the new page.
    for (int g = 0; g < m_openGroups && g < m_groups.size(); ++g) {
        ReportGroup* group = m_groups[g];
        if (group->reprintOnNewPage() || (m_pageBands && group == m_report.pageStartBand()))
            printBand(group, true);
    }
    // Repeated headers do not count as flow either; the band that caused the break prints here
    // even if it is still too tall.
    m_pageHasFlow = false;
}

// The page stays marked open until its closing bands and footers are printed, so that printing
// them cannot open a new one.
void ReportGenerator::closePage(bool last) {
    if (!m_pageOpen)
        return;
    if (m_pageBands)
        printPageClosingBands();
    if (!last || m_report.lastPageFooter()) {
        // Footers stack down from the top of their reserved strip. One that its event suppressed
        // leaves y alone, and the next footer takes its place.
        double y = m_pageBottom - pageFooterHeight();
        for (ReportBand* b : m_report.bands(int(BandType::PageFooter))) {
            m_y = y;
            if (printBand(b, true))
                y = m_y;
        }
    }
    m_report.OnEndPage(&m_report);
    m_pageOpen = false;
    // An upper half alone keeps its sheet open for the next page, unless it is the last one.
    if (!m_halfPage || m_pagesOnSheet == 2 || last)
        finishSheet();
    else
        m_printer.setLogicalPageCount(m_logicalPage);
    checkCancel();
}

void ReportGenerator::printPageClosingBands() {
    ReportBand* attach = m_report.pageAttachDetailBand();
    ReportBand* end = m_report.pageEndBand();
    bool endIsChild = false;
    // The end band may hang in the attach-detail band's chain of children. It then prints with
    // that chain and must not print again below.
    for (ReportBand* b = attach ? attach->childBand() : nullptr; b; b = b->childBand())
        endIsChild = endIsChild || b == end;
    if (sharedRowRoom()) {
        // The attach-detail band prints in what the rows left of its room; what follows it
        // stands at the room's fixed end.
        const double fixedEnd = std::max(m_rowsTop + rowRoom(), m_y);
        const bool printed = printBand(attach, true, false);
        m_y = fixedEnd;
        if (printed)
            printBand(attach->childBand(), true);
    } else if (attach) {
        printBand(attach, true);
    }
    if (end && !endIsChild)
        printBand(end, true);
}

bool ReportGenerator::isPageClosingBand(const ReportBand* band) const {
    // Without page bands such a band is an ordinary group footer.
    return m_pageBands && band && (band == m_report.pageAttachDetailBand() || band == m_report.pageEndBand());
}

// Has to count the same bands that printPageClosingBands places, with the end band once, or the
// flow would run into them.
double ReportGenerator::closingBandsHeight() const {
    if (!m_pageBands)
        return 0;
    double h = 0;
    ReportBand* attach = m_report.pageAttachDetailBand();
    ReportBand* end = m_report.pageEndBand();
    bool endCounted = false;
    for (ReportBand* b = attach; b; b = b->childBand()) {
        // With shared room the rows take the attach-detail band's place.
        if (b->enabled() && !(b == attach && sharedRowRoom()))
            h += b->height();
        endCounted = endCounted || b == end;
    }
    if (end && !endCounted && end->enabled())
        h += end->height();
    return h;
}

double ReportGenerator::pageFooterHeight() const {
    double h = 0;
    for (ReportBand* b : m_report.bands(int(BandType::PageFooter))) {
        if (b->enabled())
            h += b->height();
    }
    return h;
}

double ReportGenerator::flowLimit() const {
    // Worked out anew on each call, so heights changed by events count. The footer strip is kept
    // free on the last page too, even when its footer is switched off.
    return m_pageBottom - pageFooterHeight() - closingBandsHeight();
}

void ReportGenerator::finishSheet() {
    if (!m_sheetOpen)
        return;
    m_sheetOpen = false;
    if (m_sink) {
        m_sink->endSheet();
        m_printer.countSheet(m_logicalPage, m_pagesOnSheet);
    } else {
        // Recording has to end before the sheet is turned into bytes. A sink keeps its own output,
        // so for it the printer only counts the sheet.
        m_painter.end();
        m_printer.addSheet(m_sheet->toBytes(), m_logicalPage, m_pagesOnSheet);
    }
    if (m_options.progress)
        m_options.progress(m_printer.pageCount());
}

void ReportGenerator::checkCancel() const {
    // Called for each row and after each closed page; the exception unwinds to run.
    if (m_printer.cancelRequested())
        throw Cancelled{};
}

} // namespace platform
