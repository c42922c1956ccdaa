/*
 * Keeps a report's paper and margins as one array of integers in tenths of a millimetre, indexed
 * by PageValue. The paper size and orientation setters write into that array, and the pixel and
 * unit getters convert from it on request, so a change of units leaves the stored values alone.
 */
#include "platform/report/ReportPage.h"

#include <QFont>
#include <QFontMetricsF>

#include <stdexcept>

namespace platform {

ReportPage::ReportPage() {
    // The list follows PageValue's order, not width first: 2794 is the length (279.4 mm), 2159 the
    // width and the last 0 the column space.
    m_values = {100, 2794, 100, 2159, 100, 100, 0};
}

void ReportPage::setPaperSize(PaperSize size) {
    m_paperSize = size;
    const QSize s = PaperSizes::size(size);
    // An empty size leaves the width and length as they were; the paper kind has already changed
    // by then.
    if (s.isEmpty())
        return;
    const bool landscape = m_orientation == Orientation::Landscape;
    m_values[size_t(PageValue::Width)] = landscape ? s.height() : s.width();
    m_values[size_t(PageValue::Length)] = landscape ? s.width() : s.height();
}

void ReportPage::setOrientation(Orientation o) {
    if (o == m_orientation)
        return;
    m_orientation = o;
    // Reached only on a real change, since a second swap would turn the sheet back. The margins
    // stay with their sides.
    std::swap(m_values[size_t(PageValue::Width)], m_values[size_t(PageValue::Length)]);
}

int ReportPage::value(int index) const {
    if (index < 0 || index >= int(m_values.size()))
        throw std::out_of_range("page value index out of range");
    return m_values[size_t(index)];
}

void ReportPage::setValue(PageValue v, int tenthsMm) {
    if (tenthsMm < 0)
        throw std::invalid_argument("page values cannot be negative");
    // Compares before storing, so writing the width the paper already has keeps its named size.
    if ((v == PageValue::Width || v == PageValue::Length) && m_values[size_t(v)] != tenthsMm)
        m_paperSize = PaperSize::Custom;
    m_values[size_t(v)] = tenthsMm;
}

double ReportPage::valueInUnits(PageValue v) const {
    const double t = value(v);
    switch (m_units) {
    case ReportUnits::MM:
        return t / 10.0;
    case ReportUnits::Inches:
        return t / 254.0;
    case ReportUnits::Pixels:
        return tenthsMmToPixels(t);
    case ReportUnits::Characters: {
        // Characters of the report's default 10-point face, as a text editor would count them.
        QFont f;
        // 10 points at 96 dpi are 13.3 pixels, taken as 13.
        f.setPixelSize(13);
        return tenthsMmToPixels(t) / QFontMetricsF(f).averageCharWidth();
    }
    case ReportUnits::Native:
        return t;
    }
    return t;
}

QSizeF ReportPage::paperPixels() const {
    return QSizeF(tenthsMmToPixels(width()), tenthsMmToPixels(length()));
}

QRectF ReportPage::printablePixels() const {
    const double left = tenthsMmToPixels(value(PageValue::LeftMargin));
    const double top = tenthsMmToPixels(value(PageValue::TopMargin));
    const double right = tenthsMmToPixels(value(PageValue::RightMargin));
    const double bottom = tenthsMmToPixels(value(PageValue::BottomMargin));
    const QSizeF p = paperPixels();
    // Margins wider than the paper give an empty area, not a negative one.
    return QRectF(left, top, std::max(0.0, p.width() - left - right),
                  std::max(0.0, p.height() - top - bottom));
}

} // namespace platform
