/*
 * Draws the check box pictures in code and hands them out by name: loadBitmapResource turns the
 * name into a state number, and checkPicture paints that state on a transparent image.
 */
#include "controls/pictures/BitmapResources.h"

#include <QPainter>

namespace controls {

namespace {
// A 13 x 13 sunken box at the left of a 19 x 14 picture; the rest is the transparent colour.
QImage checkPicture(int state) {
    QImage img(19, 14, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Covers columns 1 to 13 and rows 0 to 12, since QRect's right and bottom edges are its last
    // pixels.
    const QRect box(1, 0, 13, 13);
    p.fillRect(box, state == 2 ? QColor(192, 192, 192) : Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(Qt::black);
    p.drawLine(box.topLeft() + QPoint(1, 1), box.topRight() + QPoint(-1, 1));
    p.drawLine(box.topLeft() + QPoint(1, 1), box.bottomLeft() + QPoint(1, -1));
    // The light edges come last, so they win the two corners shared with the grey lines.
    p.setPen(QColor(240, 240, 240));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
    if (state != 0) {
        const QColor mark = state == 1 ? Qt::black : QColor(128, 128, 128);
        // The tick: a two-stroke hook three pixels thick.
        for (int d = 0; d < 3; ++d) {
            p.setPen(mark);
            p.drawLine(QPoint(4, 5 + d), QPoint(6, 7 + d));
            p.drawLine(QPoint(6, 7 + d), QPoint(10, 3 + d));
        }
    }
    return img;
}
} // namespace

QImage loadBitmapResource(const QString& name) {
    // Upper case makes the lookup ignore case: "checked" finds CHECKED.
    const QString n = name.toUpper();
    if (n == QLatin1String("UNCHECKED"))
        return checkPicture(0);
    if (n == QLatin1String("CHECKED"))
        return checkPicture(1);
    if (n == QLatin1String("GRAYED"))
        return checkPicture(2);
    return {};
}

} // namespace controls
