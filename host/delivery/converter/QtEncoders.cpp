/*
 * Encodes a page bitmap as PNG or PDF in memory and gives an empty array when a step fails. Colour
 * PNGs are put together here chunk by chunk, with zlib packing one row at a time; monochrome PNGs
 * and PDFs go through a QImage copy and Qt's own writers.
 */
#include "host/delivery/converter/BitmapView.h"
#include "host/delivery/converter/PictureEncoders.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <zlib.h>

namespace delivery {

namespace {

// PNG stores its integers with the high byte first: 300 becomes 00 00 01 2C.
void appendBigEndian(QByteArray& out, quint32 v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// The length counts the data alone, while the checksum covers type and data, so start is taken
// after the length. A chunk without data still gets its checksum.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    appendBigEndian(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start),
                                       uInt(out.size() - start))));
}

// A colour page as an 8-bit RGB PNG, its rows unfiltered and deflated at the fastest level: the
// calls come one after the other, and a page of text and lines packs nearly as small that way.
QByteArray encodeRgbPng(const BitmapView& bitmap) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_SPEED) != Z_OK)
        return {};
    QByteArray packed;
    // A row takes three bytes per pixel and one filter byte, so 100 x 50 pixels make 50 * 301 =
    // 15050 bytes. deflateBound gives the worst packed size for that, so one buffer is enough and
    // deflate needs no inner loop for more output.
    packed.resize(qsizetype(deflateBound(&z, uLong(bitmap.height()) * (uLong(bitmap.width()) * 3 + 1))));
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = uInt(packed.size());
    int rc = Z_OK;
    for (int y = 0; y < bitmap.height() && rc == Z_OK; ++y) {
        QByteArray row = bitmap.rgbRow(y);
        row.prepend('\0'); // filter type None
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        // The last row finishes the stream and must give Z_STREAM_END; Z_OK there would mean that
        // output is still pending, and the result is refused.
        rc = deflate(&z, y + 1 == bitmap.height() ? Z_FINISH : Z_NO_FLUSH);
    }
    const bool ok = rc == Z_STREAM_END;
    const uLong produced = z.total_out;
    deflateEnd(&z);
    if (!ok || bitmap.height() <= 0 || bitmap.width() <= 0)
        return {};
    packed.resize(qsizetype(produced));

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(bitmap.width()));
    appendBigEndian(header, quint32(bitmap.height()));
    // The length is given because the zero bytes would otherwise end the string early.
    header.append("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, filter method 0, no interlace
    appendChunk(out, "IHDR", header);
    QByteArray physical;
    // Dots per inch become dots per metre, rounded: 300 gives 11811 and 96 gives 3780.
    const quint32 perMetre = quint32(bitmap.dotsPerInch() / 0.0254 + 0.5);
    appendBigEndian(physical, perMetre);
    appendBigEndian(physical, perMetre);
    physical.append('\x01'); // the unit is the metre
    appendChunk(out, "pHYs", physical);
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace

QByteArray encodePng(const BitmapView& bitmap) {
    if (!bitmap.isMonochrome())
        return encodeRgbPng(bitmap);
    const QImage image = bitmap.toImage();
    QByteArray out;
    QBuffer buffer(&out);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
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
        // The block ends the painter and then the writer while the buffer they write to is still
        // there.
        QPdfWriter writer(&buffer);
        const double dpi = bitmap.dotsPerInch();
        // A point is 1/72 inch, so 2550 pixels at 300 dpi give 612 points. ExactMatch keeps this
        // size from being swapped for a similar standard one.
        const QSizeF points(bitmap.width() * 72.0 / dpi, bitmap.height() * 72.0 / dpi);
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At the bitmap's own resolution one device unit is one pixel, so the rectangle drawn
        // below fills the page.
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
