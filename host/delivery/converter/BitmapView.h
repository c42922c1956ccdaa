#pragma once

#include "platform/system/BitmapHandle.h"

#include <QByteArray>
#include <QImage>

namespace delivery {

// A checked view of a caller's KTBitmap: the encoders read pixels only through it.
class BitmapView {
public:
    // False when the handle is null or its fields do not describe a readable picture.
    static bool isValid(const KTBitmap* bitmap);
    explicit BitmapView(const KTBitmap& bitmap) : m_bitmap(bitmap) {}

    int width() const { return m_bitmap.width; }
    int height() const { return m_bitmap.height; }
    int dotsPerInch() const { return m_bitmap.dotsPerInch > 0 ? m_bitmap.dotsPerInch : 96; }
    bool isMonochrome() const { return m_bitmap.bitsPerPixel == 1; }

    // One row as 8-bit grey (0 black, 255 white) or as RGB888.
    QByteArray greyRow(int y) const;
    QByteArray rgbRow(int y) const;
    // One row as 1 bit per pixel, most significant bit first, 1 = black; colour pixels darker than
    // mid-grey count as black.
    QByteArray monoRow(int y) const;

    // A copy as a QImage: Format_Mono (index 1 black) or Format_RGB888.
    QImage toImage() const;

private:
    const KTBitmap& m_bitmap;
    const unsigned char* row(int y) const { return m_bitmap.bits + qsizetype(y) * m_bitmap.bytesPerLine; }
    static int luminance(const unsigned char* rgb) {
        return (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000;
    }
};

} // namespace delivery
