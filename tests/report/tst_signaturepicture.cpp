// Signature pictures from the bytes of the sign-off answer: bitmaps, else JPEG; whatever is
// damaged, cut short or too large gives no picture.
#include "report/SignaturePicture.h"
#include "tests/support/ImageBytes.h"

#include <QPainter>
#include <QtEndian>
#include <QtTest>

using report::DecodeSignaturePicture;

namespace {

// Red covers the columns below w / 2, here 0 to 19 of 40, and white the rest. soundPictures()
// checks both sides, so a mirrored picture or swapped red and blue would show.
QImage sample(int w = 40, int h = 20) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h, QColor(200, 20, 20));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    return imageBytes(image, format, 95);
}

// A 24-bit bitmap file of `w` x `h` with the pixel rows given in the header's order; the height
// is stored negative for rows from the top. Rows are red on the left half, white on the right.
QByteArray bitmap(int w, int h, bool topDown, qint64 claimW = -1, qint64 claimH = -1) {
    // Each row is padded to a multiple of four bytes, as the bitmap format requires. Seven pixels
    // take 21 bytes and become 24, so a 7 x 3 file has 54 + 72 = 126 bytes.
    const int row = (w * 3 + 3) / 4 * 4;
    QByteArray b(54 + row * h, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    // A claim changes the header alone; the buffer keeps the size that `w` and `h` give it. Only a
    // negative claim means "use the real size", so 0 can be claimed as a width.
    qToLittleEndian<qint32>(qint32(claimW < 0 ? w : claimW), b.data() + 18);
    const qint32 height = qint32(claimH < 0 ? h : claimH);
    qToLittleEndian<qint32>(topDown ? -height : height, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    // All rows are alike, so the same pixel bytes serve both row orders and only the sign of the
    // height differs. At width 7 columns 0 to 2 are red.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            char* px = b.data() + 54 + y * row + x * 3;
            const bool red = x < w / 2;
            px[0] = char(red ? 20 : 255);  // blue
            px[1] = char(red ? 20 : 255);  // green
            px[2] = char(red ? 200 : 255); // red
        }
    }
    return b;
}

// A 4-bit bitmap of one row whose colour table has two colours; the pixels are the indices given.
QByteArray fourBitBitmap(const QList<int>& indices) {
    const int w = int(indices.size());
    // Rounded up to whole groups of 32 bits: four pixels are 16 bits, (16 + 31) / 32 = 1 group, so
    // 4 bytes.
    const int row = (w * 4 + 31) / 32 * 4;
    QByteArray b(62 + row, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), b.data() + 2);
    qToLittleEndian<quint32>(62, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(w, b.data() + 18);
    qToLittleEndian<qint32>(1, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(4, b.data() + 28);
    qToLittleEndian<quint32>(2, b.data() + 46);          // colours used
    qToLittleEndian<quint32>(0x00ffffff, b.data() + 54); // white
    qToLittleEndian<quint32>(0x00c81414, b.data() + 58); // red
    // Two pixels share a byte, the even one in the high half. {1, 12, 0, 4} becomes 0x1C 0x04. The
    // OR keeps the half written before.
    for (int x = 0; x < w; ++x)
        b[62 + x / 2] = char(uchar(b[62 + x / 2]) | (x % 2 ? indices[x] : indices[x] << 4));
    return b;
}

QByteArray withJpegFrameSize(QByteArray bytes, quint16 w, quint16 h) {
    // Looks for the baseline frame marker FF C0. Two length bytes and one precision byte follow
    // it, then the height, then the width, hence offsets 5 and 7. The bound keeps the last byte
    // written, i + 8, inside the array; without a marker the bytes return unchanged.
    for (qsizetype i = 2; i + 9 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && uchar(bytes[i + 1]) == 0xC0) {
            qToBigEndian<quint16>(h, bytes.data() + i + 5);
            qToBigEndian<quint16>(w, bytes.data() + i + 7);
            break;
        }
    }
    return bytes;
}

} // namespace

class TestSignaturePicture : public QObject {
    Q_OBJECT
private slots:
    void soundPictures_data();
    void soundPictures();
    void damagedPictures_data();
    void damagedPictures();
};

void TestSignaturePicture::soundPictures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("bitmap as written by the demo") << encoded(sample(), "BMP") << QSize(40, 20);
    QTest::newRow("bitmap of 8 bits")
        << encoded(sample().convertToFormat(QImage::Format_Indexed8), "BMP") << QSize(40, 20);
    QTest::newRow("bitmap, rows from the bottom") << bitmap(7, 3, false) << QSize(7, 3);
    QTest::newRow("bitmap, rows from the top") << bitmap(7, 3, true) << QSize(7, 3);
    // The size field still says 126 while the array holds 136 bytes; the surplus must not cost the
    // picture.
    QTest::newRow("bitmap with bytes after the pixels")
        << bitmap(7, 3, false) + QByteArray(10, 'x') << QSize(7, 3);
    QTest::newRow("JPEG") << encoded(sample(), "JPG") << QSize(40, 20);
    QTest::newRow("bitmap of 4 bits, two colours") << fourBitBitmap({1, 1, 0, 0}) << QSize(4, 1);
}

void TestSignaturePicture::soundPictures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const QImage image = DecodeSignaturePicture(bytes);
    // Compared first because a mismatch leaves the slot, so the pixels below are read only inside
    // a picture of the expected size.
    QCOMPARE(image.size(), size);
    const QRgb left = image.pixel(1, size.height() / 2);
    const QRgb right = image.pixel(size.width() - 1, size.height() / 2);
    // Limits instead of exact colours, since JPEG does not give back (200, 20, 20) unchanged.
    QVERIFY2(qRed(left) > 150 && qGreen(left) < 80, qPrintable(QString::number(left, 16)));
    QVERIFY(qGray(right) > 230);
}

void TestSignaturePicture::damagedPictures_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray bmp = encoded(sample(), "BMP");
    const QByteArray jpeg = encoded(sample(), "JPG");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("neither bitmap nor JPEG") << encoded(sample(), "PNG");
    QTest::newRow("bitmap without its last byte") << bmp.chopped(1);
    QTest::newRow("bitmap cut in its header") << bmp.left(30);
    QTest::newRow("bitmap claiming 65535 x 65535") << bitmap(7, 3, false, 65535, 65535);
    // 300 rows of 24 bytes would need 7200 bytes after the header; there are 72.
    QTest::newRow("bitmap claiming more rows than it holds") << bitmap(7, 3, false, 7, 300);
    QTest::newRow("bitmap of zero width") << bitmap(7, 3, false, 0, 3);
    QByteArray offset = bitmap(7, 3, false);
    // The pixel offset becomes 226 in a file of 126 bytes.
    qToLittleEndian<quint32>(quint32(offset.size() + 100), offset.data() + 10);
    QTest::newRow("bitmap whose pixels start past its end") << offset;
    // Drawn, its pixels would name colours past the end of the table.
    QTest::newRow("bitmap of colours its table does not have") << fourBitBitmap({1, 12, 0, 4});
    QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() * 2 / 3);
    // Only the frame header says 5000 x 5000; the compressed data is still that of the 40 x 20
    // sample.
    QTest::newRow("JPEG larger than a signature") << withJpegFrameSize(jpeg, 5000, 5000);
}

void TestSignaturePicture::damagedPictures() {
    QFETCH(QByteArray, bytes);
    QVERIFY(DecodeSignaturePicture(bytes).isNull());
}

// A QCoreApplication is enough for filling and reading a QImage, so the test needs no display.
QTEST_GUILESS_MAIN(TestSignaturePicture)
#include "tst_signaturepicture.moc"
