#include "host/delivery/converter/BitmapView.h"
#include "host/delivery/converter/PictureEncoders.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace delivery {

QByteArray encodePng(const BitmapView& bitmap) {
    const QImage image = bitmap.toImage();
    QByteArray out;
    QBuffer buffer(&out);
    // The fastest deflate level: the calls come one after the other on the caller's thread, and
    // a page of text and lines packs nearly as small at it.
    constexpr int FastestCompression = 80;
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) ||
        !image.save(&buffer, "PNG", FastestCompression))
        return {};
    return out;
}

QByteArray encodePdf(const BitmapView& bitmap) {
    const QImage image = bitmap.toImage();
    if (image.isNull())
        return {};
    QByteArray out;
    QBuffer buffer(&out);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        const double dpi = bitmap.dotsPerInch();
        const QSizeF points(bitmap.width() * 72.0 / dpi, bitmap.height() * 72.0 / dpi);
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(bitmap.dotsPerInch());
        writer.setCreator(QStringLiteral("KTBmpToFile"));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        painter.drawImage(QRect(0, 0, bitmap.width(), bitmap.height()), image);
        if (!painter.end())
            return {};
    }
    return out;
}

} // namespace delivery
