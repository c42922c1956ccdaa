/*
 * Paints small tool bar pictures by index with a handful of shared shapes and colours.
 * PreviewImage checks the index, prepares a transparent canvas and lets draw pick the strokes. The
 * shape helpers change the painter's pen and brush without restoring them, so the order of calls
 * within a picture matters.
 */
#include "report/PreviewImages.h"

#include <QPainter>
#include <QPolygonF>

namespace report {

namespace {

const QColor Ink(0, 0, 0);
const QColor Paper(255, 255, 255);
const QColor Blue(0, 0, 160);
const QColor Green(0, 128, 0);
const QColor Red(192, 0, 0);

// Callers pass edges at half coordinates such as 3.5, so the one-pixel outline covers whole pixels
// instead of being smeared over two by antialiasing. The ink pen stays set, and the printer,
// envelope and fax pictures draw their next shapes with it.
void page(QPainter& p, const QRectF& r) {
    p.setPen(Ink);
    p.setBrush(Paper);
    p.drawRect(r);
}

// The direction follows from the two x values: a tip left of the base points left, as in
// triangle(p, 4, 11), and a tip right of it points right.
void triangle(QPainter& p, double tipX, double baseX) {
    p.setPen(Qt::NoPen);
    p.setBrush(Blue);
    p.drawPolygon(QPolygonF{QPointF(baseX, 3), QPointF(baseX, 13), QPointF(tipX, 8)});
}

void bar(QPainter& p, double x) {
    p.fillRect(QRectF(x, 3, 2, 10), Blue);
}

void draw(QPainter& p, int index) {
    switch (index) {
    case 0: // the whole page
        page(p, QRectF(3.5, 1.5, 9, 13));
        p.fillRect(QRectF(5, 4, 6, 1), Ink);
        p.fillRect(QRectF(5, 7, 6, 1), Ink);
        p.fillRect(QRectF(5, 10, 4, 1), Ink);
        break;
    case 1: // the page's width
        page(p, QRectF(1.5, 3.5, 13, 9));
        p.setPen(QPen(Blue, 1.5));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        p.drawLine(QPointF(3, 8), QPointF(5.5, 5.5));
        p.drawLine(QPointF(3, 8), QPointF(5.5, 10.5));
        p.drawLine(QPointF(13, 8), QPointF(10.5, 5.5));
        p.drawLine(QPointF(13, 8), QPointF(10.5, 10.5));
        break;
    case 2: // actual size
        page(p, QRectF(2.5, 1.5, 11, 13));
        p.setPen(Blue);
        p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("1"));
        break;
    case 3: // printer
        page(p, QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        // Drawn after the grey body so that the sheet covers its lower edge, from y 10.5 to 12.5;
        // page also sets the brush back to white.
        page(p, QRectF(4.5, 10.5, 7, 4));
        p.fillRect(QRectF(12, 8, 1, 1), Green);
        break;
    case 4: // first page
        // The bar fills x 3 to 5 and the tip starts at 5, so the two shapes touch without a gap.
        bar(p, 3);
        triangle(p, 5, 12);
        break;
    case 5: // previous page
        triangle(p, 4, 11);
        break;
    case 6: // next page
        triangle(p, 12, 5);
        break;
    case 7: // last page
        triangle(p, 11, 4);
        bar(p, 11);
        break;
    case 8: { // find
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Paper);
        p.drawEllipse(QRectF(2, 2, 8, 8));
        // The circle has its centre at (6, 6) and a radius of 4, so the handle starts about 4.2
        // from the centre, within the thickness of the rim.
        p.drawLine(QPointF(9, 9), QPointF(14, 14));
        break;
    }
    case 9: // e-mail: an envelope
        page(p, QRectF(1.5, 3.5, 13, 9));
        p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
        p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
        break;
    case 10: // fax: a machine with a sheet
        page(p, QRectF(5.5, 1.5, 7, 6));
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(QRectF(1.5, 7.5, 13, 7));
        p.fillRect(QRectF(3, 9, 3, 4), Ink);
        p.fillRect(QRectF(8, 9, 5, 1), Green);
        break;
    case 11: { // exit: a door and an arrow
        p.setPen(Ink);
        p.setBrush(QColor(160, 96, 32));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        p.setPen(QPen(Red, 2));
        p.drawLine(QPointF(8, 8), QPointF(15, 8));
        p.drawLine(QPointF(15, 8), QPointF(12, 5));
        p.drawLine(QPointF(15, 8), QPointF(12, 11));
        break;
    }
    // An index that passes the check in PreviewImage but has no case here would yield a fully
    // transparent picture, so PreviewImageCount and the cases must grow together.
    default:
        break;
    }
}

} // namespace

QImage PreviewImage(int index) {
    if (index < 0 || index >= PreviewImageCount)
        return {};
    QImage image(PreviewImageSize, PreviewImageSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the drawings leave much of the square
    // untouched.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, index);
    return image;
}

} // namespace report
