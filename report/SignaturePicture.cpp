#include "report/SignaturePicture.h"

#include "platform/jpeg/JpegReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace report {

namespace {

constexpr int MaxSide = 4096;
constexpr qint64 MaxPixels = 16ll << 20;
constexpr int FileHeaderSize = 14;

quint16 u16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 i32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}

// Whether a bitmap file's headers describe a picture within the limits whose pixels are all in
// the data. Run-length coded bitmaps have no size to check beyond their place.
bool soundBitmap(const QByteArray& b) {
    if (b.size() < FileHeaderSize + 12 || b[0] != 'B' || b[1] != 'M')
        return false;
    const quint32 offset = u32(b, 10);
    const quint32 infoSize = u32(b, FileHeaderSize);
    qint64 width = 0, height = 0;
    int planes = 0, bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = u16(b, 18);
        height = u16(b, 20);
        planes = u16(b, 22);
        bits = u16(b, 24);
    } else if (infoSize >= 40 && b.size() >= FileHeaderSize + 40) {
        width = i32(b, 18);
        height = i32(b, 22);
        planes = u16(b, 26);
        bits = u16(b, 28);
        compression = u32(b, 30);
        if (height < 0)
            height = -height; // rows stored top down
    } else {
        return false;
    }
    if (planes != 1 || width < 1 || height < 1 || width > MaxSide || height > MaxSide ||
        width * height > MaxPixels)
        return false;
    if (offset < FileHeaderSize + infoSize || offset >= quint64(b.size()))
        return false;
    switch (compression) {
    case 0: // plain rows
    case 3: // bit fields
    case 6: {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        return offset + rowBytes * height <= b.size();
    }
    case 1: // run-length coded, 8 and 4 bits
        return bits == 8;
    case 2:
        return bits == 4;
    default:
        return false;
    }
}

// Whether every pixel of a picture of colour indices names a colour of its table. The reader
// keeps indices past a short table as they stand, and drawing them reads past the table.
bool indicesInTable(const QImage& image) {
    if (image.format() != QImage::Format_Indexed8)
        return true;
    const int colours = image.colorCount();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] >= colours)
                return false;
        }
    }
    return true;
}

QImage decodeBitmap(const QByteArray& bytes) {
    if (!soundBitmap(bytes))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAllocationLimit(int(MaxPixels * 4 / (1 << 20)) + 1);
    QImage image = reader.read();
    return indicesInTable(image) ? image : QImage();
}

} // namespace

QImage DecodeSignaturePicture(const QByteArray& bytes) {
    QImage image = decodeBitmap(bytes);
    if (!image.isNull())
        return image;
    platform::JpegLimits limits;
    limits.maxSide = MaxSide;
    limits.maxPixels = MaxPixels;
    return platform::readJpegImage(bytes, limits);
}

} // namespace report
