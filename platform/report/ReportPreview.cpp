/*
 * Shows one sheet of a ReportPrinter as a bitmap inside a scroll area. Changes of printer, page or
 * zoom go through refresh(), which renders the sheet, then sets the scroll ranges from its size
 * and asks for a repaint. Scrolling and resizing reuse the bitmap and just move it. While a report
 * generates, the printer's pageAdded signal brings up the first sheet and announces the later
 * ones.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPrinter.h"

#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace platform {

namespace {
constexpr int kGap = 10; // grey border around the sheet
}

ReportPreview::ReportPreview(QWidget* parent) : QAbstractScrollArea(parent) {
    // paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
}

void ReportPreview::setPrinter(ReportPrinter* printer) {
    if (printer == m_printer)
        return;
    // Drops the old printer's signal first, so its new sheets no longer reach this preview.
    disconnect(m_connection);
    m_printer = printer;
    if (m_printer)
        m_connection = connect(m_printer, &ReportPrinter::pageAdded, this, &ReportPreview::onPageAdded);
    m_page = pageCount() > 0 ? 1 : 0;
    refresh();
}

int ReportPreview::pageCount() const {
    return m_printer ? m_printer->pageCount() : 0;
}

void ReportPreview::setPageNumber(int page) {
    const int n = pageCount();
    const int p = n == 0 ? 0 : std::clamp(page, 1, n);
    // The same page returns early only if a bitmap exists; without one the sheet is rendered
    // again.
    if (p == m_page && !m_image.isNull())
        return;
    m_page = p;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    refresh();
    emit pageChanged(m_page);
}

void ReportPreview::setZoom(int percent) {
    const int z = std::clamp(percent, 1, 1000);
    if (z == m_zoom)
        return;
    m_zoom = z;
    refresh();
    emit zoomChanged(m_zoom);
}

QSize ReportPreview::sheetSize(int zoom) const {
    if (!m_printer)
        return {};
    const double dpi = 96.0 * zoom / 100.0;
    // Tenths of a millimetre over 254 are inches: at zoom 100 a width of 2159 gives 8.5 * 96 = 816
    // pixels.
    return QSize(int(std::lround(m_printer->paperWidth() / 254.0 * dpi)),
                 int(std::lround(m_printer->paperLength() / 254.0 * dpi)));
}

void ReportPreview::zoomToFit() {
    const QSize s = sheetSize(100);
    if (s.isEmpty())
        return;
    const double zw = (viewport()->width() - 2 * kGap) * 100.0 / s.width();
    const double zh = (viewport()->height() - 2 * kGap) * 100.0 / s.height();
    // Rounded down so the sheet still fits: an 816 by 1056 sheet in an 836 by 800 viewport gives
    // 100 and 73.8, so 73. A viewport smaller than the borders gives a negative zoom, which
    // setZoom raises to 1.
    setZoom(int(std::floor(std::min(zw, zh))));
}

void ReportPreview::zoomToWidth() {
    const QSize s = sheetSize(100);
    if (s.isEmpty())
        return;
    // Leaves room for the vertical bar, which a sheet fitted to the width often needs.
    const int bar = verticalScrollBar()->sizeHint().width();
    setZoom(int(std::floor((viewport()->width() - bar - 2 * kGap) * 100.0 / s.width())));
}

void ReportPreview::onPageAdded(int page) {
    // Page 0 means nothing is shown yet; afterwards new sheets do not move the reader off the
    // current page.
    if (m_page == 0)
        setPageNumber(1);
    emit pageAvailable(page);
}

void ReportPreview::refresh() {
    m_image = (m_printer && m_page > 0) ? renderSheet(*m_printer, m_page, 96.0 * m_zoom / 100.0) : QImage();
    updateScrollBars();
    viewport()->update();
}

void ReportPreview::updateScrollBars() {
    const QSize content = m_image.isNull() ? QSize() : m_image.size() + QSize(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    // The range is what does not fit: an 816-pixel image plus two borders is 836, so a view of 800
    // scrolls 0 to 36.
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setPageStep(view.height());
}

void ReportPreview::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (m_image.isNull())
        return;
    const int x =
        std::max(kGap, (viewport()->width() - m_image.width()) / 2) - horizontalScrollBar()->value();
    const int y = kGap - verticalScrollBar()->value();
    p.drawImage(QPoint(x, y), m_image);
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReportPreview::scrollContentsBy(int, int) {
    // Repaints instead of shifting pixels, as paintEvent reads the offsets from the scroll bars.
    viewport()->update();
}

} // namespace platform
