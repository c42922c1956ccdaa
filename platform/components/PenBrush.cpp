/*
 * Translates pen and brush descriptions into their Qt counterparts and supplies the names of the
 * enum values. Each name list follows the numeric order of its enum, so a value is also the index
 * of its name: psDashDot is 3 and stands at index 3.
 */
#include "platform/components/PenBrush.h"

namespace platform {

const QStringList& penStyleNames() {
    static const QStringList n{"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear"};
    return n;
}

const QStringList& penModeNames() {
    static const QStringList n{"pmCopy", "pmMask", "pmMerge", "pmXor"};
    return n;
}

const QStringList& brushStyleNames() {
    static const QStringList n{"bsSolid", "bsClear"};
    return n;
}

QPen Pen::toQPen() const {
    // Width 0 has to be caught here as well as psClear, since Qt draws a pen of width 0 as a
    // one-pixel line.
    if (!draws())
        return QPen(Qt::NoPen);
    QPen pen(toQColor(m_color));
    pen.setWidth(m_width);
    // Qt's defaults are a bevel join and a square cap; these keep corners sharp and stop lines
    // from running past their end points.
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    switch (m_style) {
    case psDash:
        pen.setStyle(Qt::DashLine);
        break;
    case psDot:
        pen.setStyle(Qt::DotLine);
        break;
    case psDashDot:
        pen.setStyle(Qt::DashDotLine);
        break;
    case psDashDotDot:
        pen.setStyle(Qt::DashDotDotLine);
        break;
    default:
        pen.setStyle(Qt::SolidLine);
        break;
    }
    return pen;
}

// The three raster operations work on the colour bits: a pen value of 0xF0 over 0x3C gives 0x30
// with mask, 0xFC with merge and 0xCC with xor.
QPainter::CompositionMode Pen::compositionMode() const {
    switch (m_mode) {
    case pmMask:
        return QPainter::RasterOp_SourceAndDestination;
    case pmMerge:
        return QPainter::RasterOp_SourceOrDestination;
    case pmXor:
        return QPainter::RasterOp_SourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

QBrush Brush::toQBrush() const {
    if (m_style == bsClear)
        return QBrush(Qt::NoBrush);
    return QBrush(toQColor(m_color));
}

} // namespace platform
