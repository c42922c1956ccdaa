/*
 * Draws a curved pen stroke and a line under it, both shaped by numbers seeded from the variant,
 * and encodes the picture in memory as BMP or JPEG.
 */
#include "host/data/SignaturePictures.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace host::SignaturePictures {

QByteArray make(int variant, Format format) {
    QImage image(160, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before it is
        // saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = (variant % 3 == 0)   ? QColor(20, 30, 140)
                           : (variant % 3 == 1) ? QColor(10, 10, 10)
                                                : QColor(150, 20, 20);
        p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        // A pseudo-random pen stroke; the variant picks its shape.
        unsigned state = 2166136261u ^ unsigned(variant) * 16777619u;
        // Yields 0 to range - 1. The upper bits are used because the low bits of such a generator
        // repeat after few steps.
        auto next = [&state](int range) {
            state = state * 1103515245u + 12345u;
            return int((state >> 16) % unsigned(range));
        };
        path.moveTo(12, 40 + next(20) - 10);
        for (int x = 30; x <= 150; x += 20)
            path.cubicTo(x - 14, 10 + next(60), x - 6, 10 + next(60), x, 25 + next(30));
        p.drawPath(path);
        p.drawLine(20, 68, 140, 66 - next(6));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format == Format::Bmp ? "BMP" : "JPG", format == Format::Jpeg ? 85 : -1);
    return bytes;
}

} // namespace host::SignaturePictures
