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
        m_picture = QImage();
        return false;
    }
    m_picture = img;
    return true;
}

void ReportImage::print(QPainter& painter, const QPointF& origin, const PrintContext&) {
    const QRectF rect = QRectF(left(), top(), width(), height()).translated(origin);
    fillBackground(painter, rect);
    if (m_picture.isNull())
        return;
    if (m_stretch) {
        painter.drawImage(rect, m_picture);
        return;
    }
    const QSizeF natural(std::min<double>(m_picture.width(), rect.width()),
                         std::min<double>(m_picture.height(), rect.height()));
    painter.drawImage(QRectF(rect.topLeft(), natural), m_picture, QRectF(QPointF(0, 0), natural));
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
