/*
 * Keeps the state that printed controls share: the band they sit on, their bounds, font and
 * colours, and the property table that derived tables extend. A control and its band refer to each
 * other, and setBand keeps both sides in step. Derived controls call fillBackground before they
 * draw their own content.
 */
#include "platform/report/ReportControl.h"

#include "platform/report/ReportBand.h"

#include <QPainter>

namespace platform {

ReportControl::ReportControl(Component* owner) : Component(owner) {}

ReportControl::~ReportControl() {
    // Leaves the band while this object still exists, so the band is not left listing a destroyed
    // control.
    setBand(nullptr);
}

void ReportControl::setBand(ReportBand* band) {
    if (band == m_band)
        return;
    // The old band is told before m_band changes and the new one after, so during both calls
    // m_band names the band being called.
    if (m_band)
        m_band->removeControl(this);
    m_band = band;
    if (m_band)
        m_band->addControl(this);
}

void ReportControl::setBounds(int left, int top, int width, int height) {
    setLeft(left);
    setTop(top);
    setWidth(width);
    setHeight(height);
}

void ReportControl::fillBackground(QPainter& painter, const QRectF& rect) const {
    if (!m_transparent)
        painter.fillRect(rect, toQColor(m_color));
}

QFont printFont(const Font& font) {
    QFont f = font.toQFont();
    // A height of -13 gives 13 pixels. Zero or a positive height gives 1, because Qt does not
    // accept a pixel size below 1.
    f.setPixelSize(std::max(1, -font.height()));
    return f;
}

const PropertyTable& ReportControl::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportControl"), &Component::staticProperties());
        t.add(QStringLiteral("Left"), QStringLiteral("Integer"), &ReportControl::left,
              &ReportControl::setLeft);
        t.add(QStringLiteral("Top"), QStringLiteral("Integer"), &ReportControl::top, &ReportControl::setTop);
        t.add(QStringLiteral("Width"), QStringLiteral("Integer"), &ReportControl::width,
              &ReportControl::setWidth);
        t.add(QStringLiteral("Height"), QStringLiteral("Integer"), &ReportControl::height,
              &ReportControl::setHeight);
        t.add(QStringLiteral("Enabled"), QStringLiteral("Boolean"), &ReportControl::enabled,
              &ReportControl::setEnabled);
        t.add(QStringLiteral("Font"), QStringLiteral("TFont"), &ReportControl::font, &ReportControl::setFont);
        t.add(QStringLiteral("Color"), QStringLiteral("TColor"), &ReportControl::color,
              &ReportControl::setColor);
        t.add(QStringLiteral("Transparent"), QStringLiteral("Boolean"), &ReportControl::transparent,
              &ReportControl::setTransparent);
        return t;
    }();
    return table;
}

} // namespace platform
