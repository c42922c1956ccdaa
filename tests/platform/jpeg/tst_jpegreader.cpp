/*
 * Builds JPEG data in memory and checks which of it readJpegImage turns into a picture. quarters()
 * paints a source image, jpeg() encodes it, and withFrameSize() or plain byte edits spoil it where
 * a test needs bad data. Sound data must come back with the same size and nearly the same colours;
 * damaged data, or data beyond a JpegLimits value, must give a null image.
 */
#include "platform/jpeg/JpegReader.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

using platform::JpegLimits;
using platform::readJpegImage;

namespace {

// A picture with four coloured quarters, so a decoded image shows whether it came through whole.
QImage quarters(int w, int h, bool gray = false) {
    // The new image's pixels are uninitialised, so the four rectangles have to cover all of it.
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, w / 2, h / 2, QColor(200, 30, 30));
    // Subtracting the half gives the odd pixel to the right and lower parts: 33 x 17 splits into
    // 16 and 17 across, 8 and 9 down.
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(30, 160, 40));
    p.fillRect(0, h / 2, w / 2, h - h / 2, QColor(30, 40, 190));
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::white);
    // Painting has to end before the image is converted or returned.
    p.end();
    return gray ? image.convertToFormat(QImage::Format_Grayscale8) : image;
}

QByteArray jpeg(const QImage& image, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    // High quality keeps the encoded colours close enough to the source for the tolerance in
    // near().
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        qWarning("cannot write a JPEG: %s", qPrintable(writer.errorString()));
    return bytes;
}

// The frame header (SOF0 or SOF2) with its height and width replaced.
QByteArray withFrameSize(QByteArray bytes, quint16 width, quint16 height) {
    // The search starts after the two-byte start marker, and its bound keeps the last byte
    // written, i + 8, inside the array.
    for (qsizetype i = 2; i + 9 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            // After the marker come two bytes of length and one of precision, so the height is at
            // offset 5 and the width at 7, high byte first. A height of 30000 becomes 0x75, 0x30.
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            return bytes;
        }
    }
    qWarning("no frame header");
    return bytes;
}

// JPEG loses some detail, so a channel may be off by up to 23: 200 against 223 passes, 200 against
// 224 does not.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

} // namespace

class TestJpegReader : public QObject {
    Q_OBJECT
private slots:
    void decodesWholeImages_data();
    void decodesWholeImages();
    void refusesWhatIsNotASoundImage_data();
    void refusesWhatIsNotASoundImage();
    void aHugeFrameHeaderIsRefusedBeforeDecoding();
    void progressiveImagesAreHeldToTheScanLimit();
};

void TestJpegReader::decodesWholeImages_data() {
    QTest::addColumn<QImage>("source");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("colour") << quarters(160, 80) << false;
    QTest::newRow("colour, progressive") << quarters(160, 80) << true;
    QTest::newRow("grey") << quarters(64, 64, true) << false;
    // Neither side is a multiple of 8, so the blocks at the right and lower edges are partly
    // outside the picture.
    QTest::newRow("odd size") << quarters(33, 17) << false;
}

void TestJpegReader::decodesWholeImages() {
    QFETCH(QImage, source);
    QFETCH(bool, progressive);
    QString error;
    const QImage image = readJpegImage(jpeg(source, progressive), {}, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    QCOMPARE(image.size(), source.size());
    const int w = source.width(), h = source.height();
    // One point is taken inside each quarter, away from the borders where compression mixes
    // colours. For 160 x 80 these are (40,20), (120,20), (40,60) and (120,60).
    for (const QPoint p : {QPoint(w / 4, h / 4), QPoint(3 * w / 4, h / 4), QPoint(w / 4, 3 * h / 4),
                           QPoint(3 * w / 4, 3 * h / 4)})
        QVERIFY2(near(image.pixel(p), source.pixel(p)), qPrintable(QStringLiteral("pixel %1,%2: %3 for %4")
                                                                       .arg(p.x())
                                                                       .arg(p.y())
                                                                       .arg(image.pixel(p), 0, 16)
                                                                       .arg(source.pixel(p), 0, 16)));
}

void TestJpegReader::refusesWhatIsNotASoundImage_data() {
    QTest::addColumn<QByteArray>("data");
    const QByteArray good = jpeg(quarters(160, 80));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a JPEG") << QByteArray("BM this is no picture at all");
    QTest::newRow("only the start marker") << good.left(2);
    QTest::newRow("cut in the headers") << good.left(100);
    QTest::newRow("cut in the scan") << good.left(good.size() / 2);
    // This takes off the end marker alone; a file without its proper end is refused even though
    // the scan is there.
    QTest::newRow("last two bytes missing") << good.chopped(2);
    QTest::newRow("zero width") << withFrameSize(good, 0, 80);
    QByteArray damaged = good;
    // In scan data 0xFF introduces a marker unless a zero byte follows, so this run breaks the
    // coded picture while the headers stay intact.
    for (qsizetype i = good.size() / 2; i < good.size() / 2 + 40; ++i)
        damaged[i] = char(0xFF);
    QTest::newRow("markers in the scan data") << damaged;
}

void TestJpegReader::refusesWhatIsNotASoundImage() {
    QFETCH(QByteArray, data);
    QString error;
    QVERIFY(readJpegImage(data, {}, &error).isNull());
    // A refusal has to come with a reason, not just a null image.
    QVERIFY(!error.isEmpty());
}

void TestJpegReader::aHugeFrameHeaderIsRefusedBeforeDecoding() {
    // The library refuses 65535 itself; below its own bound the limits decide.
    QVERIFY(readJpegImage(withFrameSize(jpeg(quarters(160, 80)), 65535, 65535)).isNull());
    // At four bytes a pixel this size would take 3.6 GB, although the data behind the header is
    // that of a small picture.
    const QByteArray huge = withFrameSize(jpeg(quarters(160, 80)), 30000, 30000);
    QString error;
    QVERIFY(readJpegImage(huge, {}, &error).isNull());
    QVERIFY2(error.contains(QStringLiteral("30000 x 30000")), qPrintable(error));
    // Within the default limits a header just above one of them is refused as well.
    JpegLimits small;
    // The limit is inclusive: 160 x 80 is refused for its width, while 100 x 80 just fits.
    small.maxSide = 100;
    QVERIFY(readJpegImage(jpeg(quarters(160, 80)), small).isNull());
    QVERIFY(!readJpegImage(jpeg(quarters(100, 80)), small).isNull());
}

void TestJpegReader::progressiveImagesAreHeldToTheScanLimit() {
    const QByteArray progressive = jpeg(quarters(160, 80), true);
    JpegLimits few;
    // The encoder's progressive output has more than two scans, so this limit is exceeded. The
    // same bytes load under the default limits below, which puts the refusal down to the scan
    // count.
    few.maxScans = 2;
    QString error;
    QVERIFY(readJpegImage(progressive, few, &error).isNull());
    QVERIFY2(error.contains(QStringLiteral("scans")), qPrintable(error));
    QVERIFY(!readJpegImage(progressive).isNull());
}

// Drawing on a QImage without text needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestJpegReader)
#include "tst_jpegreader.moc"
