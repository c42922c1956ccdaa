/*
 * Paints button glyphs from small drawing functions kept in a map by picture number. LoadBmp looks
 * up the painter, lets it draw on one transparent square, derives the grey version from the result
 * and joins the two into a strip 32 pixels wide and 16 high. A painter therefore draws the normal
 * look only, in coordinates from 0 to 16.
 */
#include "controls/pictures/BuiltInPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace controls {

namespace {
constexpr int S = BuiltInPictures::kSize;

// The disabled image: the normal one in light grey, keeping its transparent parts.
QImage disabledOf(const QImage& normal) {
    // The copy may share its pixels with normal until scanLine detaches it, so the source keeps
    // its colours.
    QImage out = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(line[x]);
            if (a == 0)
                continue;
            // Squeezes the grey into the upper half: black 0 becomes 128 and white 255 stays 255,
            // so the sum fits a byte.
            const int g = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(g, g, g, a);
        }
    }
    return out;
}

void paintCross(QPainter& p) {
    p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

void paintMagnifier(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 128), 1.6));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(90, 60, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
}

void paintEllipsisBox(QPainter& p) {
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(255, 255, 225));
    // Half coordinates put the one-pixel pen on whole pixels, which keeps the frame sharp under
    // antialiasing.
    p.drawRect(QRectF(1.5, 3.5, 13, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(4 + i * 3, 9, 2, 2));
}

void paintCalendar(QPainter& p) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.fillRect(QRectF(2, 3, 12, 3), QColor(200, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 128));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(3 + c * 3, 7 + r * 2.5, 1.6, 1.6));
}

void paintRowRemove(QPainter& p) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 10, 13));
    p.setPen(QColor(0, 0, 128));
    // Gives lines at 4.5, 7.5 and 10.5.
    for (int y = 4; y <= 12; y += 3)
        p.drawLine(QPointF(3.5, y + 0.5), QPointF(9.5, y + 0.5));
    p.setPen(QPen(QColor(200, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 11.5), QPointF(14.5, 11.5));
}

void paintDisk(QPainter& p) {
    p.setPen(QColor(0, 0, 90));
    p.setBrush(QColor(40, 70, 160));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.fillRect(QRectF(4, 2, 8, 5), Qt::white);
    p.fillRect(QRectF(4, 10, 8, 4), QColor(190, 190, 190));
}
} // namespace

BuiltInPictures::BuiltInPictures() {
    m_painters = {
        {4, paintCross},      {8, paintMagnifier},    {9, paintCalendar},
        {47, paintRowRemove}, {81, paintEllipsisBox}, {85, paintDisk},
    };
}

bool BuiltInPictures::LoadBmp(QImage& bmp, int number) const {
    // Numbers without a painter, such as 5, return false and leave bmp untouched.
    const auto it = m_painters.find(number);
    if (it == m_painters.end())
        return false;
    QImage normal(S, S, QImage::Format_ARGB32);
    normal.fill(Qt::transparent);
    {
        // The inner block ends this painter before normal is read.
        QPainter p(&normal);
        p.setRenderHint(QPainter::Antialiasing);
        it->second(p);
    }
    QImage strip(2 * S, S, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.drawImage(0, 0, normal);
    p.drawImage(S, 0, disabledOf(normal));
    // Painting must be over before the image is shared with bmp.
    p.end();
    bmp = strip;
    return true;
}

} // namespace controls
