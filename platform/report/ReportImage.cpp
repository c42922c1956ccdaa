/*
 * Draws a picture inside the control's rectangle, either stretched or at its own size. print works
 * out matching target and source areas, offers them to the context's placeImage, and paints the
 * picture itself if that is unset or declines.
 */
#include "platform/report/ReportImage.h"

#include <QPainter>

namespace platform {

ReportImage::ReportImage(Component* owner) : ReportControl(owner) {
    setTransparent(true);
    setWidth(105);
    setHeight(105);
}

bool ReportImage::loadPicture(const QString& path) {
    QImage img;
    if (!img.load(path)) {
        // A failed load drops the earlier picture, so the control prints only its background
        // instead of an outdated image.
        m_picture = QImage();
        return false;
    }
    m_picture = img;
    return true;
}

void ReportImage::print(QPainter& painter, const QPointF& origin, const PrintContext& context) {
    const QRectF rect = QRectF(left(), top(), width(), height()).translated(origin);
    fillBackground(painter, rect);
    if (m_picture.isNull())
        return;
    QRectF target = rect;
    QRectF source(QPointF(0, 0), m_picture.size());
    if (!m_stretch) {
        // Target and source get the same size, so nothing is scaled: a 200 by 50 picture in a 105
        // by 105 control shows its left 105 by 50 pixels.
        const QSizeF natural(std::min<double>(m_picture.width(), rect.width()),
                             std::min<double>(m_picture.height(), rect.height()));
        target = QRectF(rect.topLeft(), natural);
        source = QRectF(QPointF(0, 0), natural);
    }
    if (context.placeImage && context.placeImage(painter, target, m_picture, source))
        return;
    painter.drawImage(target, m_picture, source);
}

const PropertyTable& ReportImage::staticProperties() {
    static const PropertyTable table = [] {
        PropertyTable t(QStringLiteral("TReportImage"), &ReportControl::staticProperties());
        t.add(QStringLiteral("Stretch"), QStringLiteral("Boolean"), &ReportImage::stretch,
              &ReportImage::setStretch);
        return t;
    }();
    return table;
}

} // namespace platform
