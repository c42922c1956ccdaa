/*
 * Reads a 1-bit or 24-bit picture row by row as grey, RGB or black and white, and copies it whole
 * into a QImage through the same row methods. isValid must have accepted the bitmap first, because
 * the row methods do not check their index or the memory. The view holds a reference, so the
 * bitmap and its pixels must outlive it.
 */
#include "host/delivery/converter/BitmapView.h"

namespace delivery {

namespace {
// Larger pictures are not pages: refuse them before anything allocates for them.
constexpr qint64 MaxSide = 60000;
constexpr qint64 MaxBytes = qint64(1) << 31;
} // namespace

bool BitmapView::isValid(const KTBitmap* b) {
    // The size is compared before the remaining fields are read, so a structure of another layout
    // is refused early.
    if (!b || b->structSize != int32_t(sizeof(KTBitmap)) || !b->bits)
        return false;
    if (b->width <= 0 || b->height <= 0 || b->width > MaxSide || b->height > MaxSide)
        return false;
    if (b->bitsPerPixel != 1 && b->bitsPerPixel != 24)
        return false;
    // Ten pixels need 30 bytes in colour and (10 + 7) / 8 = 2 in monochrome. Lines may be longer
    // through padding; a negative line length fails the comparison.
    const qint64 rowBytes = b->bitsPerPixel == 24 ? qint64(b->width) * 3 : (qint64(b->width) + 7) / 8;
    return b->bytesPerLine >= rowBytes && qint64(b->bytesPerLine) * b->height <= MaxBytes;
}

QByteArray BitmapView::greyRow(int y) const {
    QByteArray out(width(), Qt::Uninitialized);
    const unsigned char* src = row(y);
    for (int x = 0; x < width(); ++x) {
        // Pixel 10 is in byte 1 under the mask 0x20; a set bit is black.
        if (isMonochrome())
            out[x] = char((src[x >> 3] & (0x80 >> (x & 7))) ? 0 : 255);
        else
            out[x] = char(luminance(src + 3 * x));
    }
    return out;
}

QByteArray BitmapView::rgbRow(int y) const {
    if (!isMonochrome())
        return QByteArray(reinterpret_cast<const char*>(row(y)), qsizetype(width()) * 3);
    const QByteArray grey = greyRow(y);
    QByteArray out(qsizetype(width()) * 3, Qt::Uninitialized);
    for (int x = 0; x < width(); ++x)
        out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = grey[x];
    return out;
}

QByteArray BitmapView::monoRow(int y) const {
    const qsizetype bytes = (width() + 7) / 8;
    if (isMonochrome()) {
        // For ten pixels in 2 bytes, 6 bits are spare and the mask keeps the top 2 of the last
        // byte.
        QByteArray out(reinterpret_cast<const char*>(row(y)), bytes);
        // Bits past the width are padding: keep them white.
        if (const int spare = bytes * 8 - width())
            out[bytes - 1] = char(out[bytes - 1] & (0xff << spare));
        return out;
    }
    QByteArray out(bytes, '\0');
    const unsigned char* src = row(y);
    for (int x = 0; x < width(); ++x) {
        // Rows start all white, so only dark pixels set a bit; a luminance of exactly 128 stays
        // white.
        if (luminance(src + 3 * x) < 128)
            out[x >> 3] = char(out[x >> 3] | (0x80 >> (x & 7)));
    }
    return out;
}

QImage BitmapView::toImage() const {
    QImage image(width(), height(), isMonochrome() ? QImage::Format_Mono : QImage::Format_RGB888);
    if (image.isNull())
        return image;
    // Index 1 is black, matching the bits monoRow gives.
    if (isMonochrome())
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < height(); ++y) {
        const QByteArray line = isMonochrome() ? monoRow(y) : rgbRow(y);
        // QImage pads its lines to 4 bytes, so rows are copied one at a time by their own length.
        memcpy(image.scanLine(y), line.constData(), size_t(line.size()));
    }
    // An inch is 0.0254 metres: 200 dots per inch become 7874 per metre.
    const int dotsPerMetre = qRound(dotsPerInch() / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

} // namespace delivery
