// The picture converter library as the layout form calls it: loaded by its desktop name from the
// C_KTBIN folder of an installation that `corvane install` laid out, its files decoded back.
#include "tests/support/PictureDecoders.h"

#include "platform/system/BitmapHandle.h"
#include "platform/system/DynamicLibrary.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace {

// A page bitmap in the handle's layout, rows padded with junk past the picture: white, a black
// square at (100, 200)-(299, 399) and, in colour, a red one at (500, 600)-(699, 799).
struct TestBitmap {
    QByteArray bits;
    KTBitmap handle{};

    TestBitmap(int width, int height, int bitsPerPixel, int dpi) {
        const int rowBytes = bitsPerPixel == 24 ? width * 3 : (width + 7) / 8;
        const int stride = rowBytes + 3;
        bits = QByteArray(qsizetype(stride) * height, char(0xAB));
        for (int y = 0; y < height; ++y) {
            unsigned char* row = reinterpret_cast<unsigned char*>(bits.data()) + qsizetype(y) * stride;
            for (int x = 0; x < width; ++x) {
                const bool black = x >= 100 && x < 300 && y >= 200 && y < 400;
                const bool red = x >= 500 && x < 700 && y >= 600 && y < 800;
                if (bitsPerPixel == 24) {
                    row[3 * x] = black ? 0 : 255;
                    row[3 * x + 1] = row[3 * x + 2] = black || red ? 0 : 255;
                } else if (black) {
                    row[x >> 3] |= (0x80 >> (x & 7));
                } else {
                    row[x >> 3] &= ~(0x80 >> (x & 7));
                }
            }
            // The bits past the width in the last byte of a 1-bit row stay set: they are no picture.
        }
        handle = {int32_t(sizeof(KTBitmap)),
                  width,
                  height,
                  stride,
                  bitsPerPixel,
                  dpi,
                  reinterpret_cast<const unsigned char*>(bits.constData())};
    }
};

// Noise that JPEG cannot compress away, so the quality shows in the file size.
TestBitmap noisyBitmap() {
    TestBitmap b(400, 300, 24, 96);
    quint32 seed = 12345;
    for (qsizetype i = 0; i < b.bits.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        b.bits[i] = char(seed >> 24);
    }
    return b;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class tst_BmpToFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void writesJpegOfTheBitmapsSize_data();
    void writesJpegOfTheBitmapsSize();
    void writesPngPixelForPixel_data();
    void writesPngPixelForPixel();
    void writesTiffOneBitG4AtTheBitmapsResolution_data();
    void writesTiffOneBitG4AtTheBitmapsResolution();
    void writesPdfOfOnePage();
    void answersItsErrorCodes_data();
    void answersItsErrorCodes();
    void failedWriteLeavesNoFile_data();
    void failedWriteLeavesNoFile();
    void replacesAnExistingFile();
    void writeCutShortKeepsTheOldFile_data();
    void writeCutShortKeepsTheOldFile();
    void takesTheJpegQualityFromTheInstallation();

private:
    QTemporaryDir m_root;
    QString m_installation;
    platform::DynamicLibrary m_library;
    BMPToFileFunction m_convert = nullptr;
    std::unique_ptr<QTemporaryDir> m_out;

    // Converts into the output folder; gives the result and the name the library wrote back.
    int32_t convert(const KTBitmap* bitmap, int32_t mode, const QString& baseName, QString* written = nullptr,
                    int32_t size = 256) {
        QByteArray buffer(256, '\0');
        const QByteArray name = QFile::encodeName(m_out->filePath(baseName));
        memcpy(buffer.data(), name.constData(), size_t(qMin<qsizetype>(name.size(), 255)));
        const int32_t result = m_convert(bitmap, mode, buffer.data(), size);
        if (written)
            *written = QFile::decodeName(buffer.constData());
        return result;
    }
    void setJpegQuality(const QString& value) {
        platform::IniFile ini(m_installation + QStringLiteral("/CorvaneC.ini"));
        ini.WriteString(QStringLiteral("Converter"), QStringLiteral("JpegQuality"), value);
        QVERIFY(ini.UpdateFile());
    }
};

void tst_BmpToFile::initTestCase() {
    m_installation = m_root.filePath(QStringLiteral("inst"));
    QProcess install;
    install.start(
        qEnvironmentVariable("CORVANE_BIN_DIR") + QStringLiteral("/corvane"),
        {QStringLiteral("install"), m_installation, QStringLiteral("--orders"), QStringLiteral("0")});
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());

    const QString folder = m_installation + QStringLiteral("/C_KTBIN");
    QVERIFY2(m_library.load(QStringLiteral("KTBmpToFile.dll"), {folder}), qPrintable(m_library.errorText()));
    QCOMPARE(QFileInfo(m_library.fileName()).absolutePath(), QFileInfo(folder).absoluteFilePath());
    m_convert = m_library.function<BMPToFileFunction>("BMPToFile");
    QVERIFY2(m_convert, qPrintable(m_library.errorText()));
}

void tst_BmpToFile::init() {
    m_out = std::make_unique<QTemporaryDir>();
}

void tst_BmpToFile::writesJpegOfTheBitmapsSize_data() {
    QTest::addColumn<int>("bitsPerPixel");
    QTest::newRow("colour") << 24;
    QTest::newRow("1-bit") << 1;
}

void tst_BmpToFile::writesJpegOfTheBitmapsSize() {
    QFETCH(int, bitsPerPixel);
    const TestBitmap bitmap(850, 1100, bitsPerPixel, 100);
    QString written;
    QCOMPARE(convert(&bitmap.handle, 1, QStringLiteral("ZEZE02_A1_0001_1"), &written), KTBmpOk);
    QCOMPARE(written, m_out->filePath(QStringLiteral("ZEZE02_A1_0001_1.jpg")));
    const DecodedJpeg jpeg = decodeJpeg(written);
    QVERIFY(jpeg.ok);
    QCOMPARE(jpeg.width, 850);
    QCOMPARE(jpeg.height, 1100);
    QCOMPARE(jpeg.components, bitsPerPixel == 24 ? 3 : 1);
    QCOMPARE(jpeg.densityUnit, 1);
    QCOMPARE(jpeg.xDensity, 100);
    QVERIFY(isBlack(jpeg.image, 200, 300));
    QVERIFY(isWhite(jpeg.image, 50, 50));
    QVERIFY(isWhite(jpeg.image, 849, 1099));
    if (bitsPerPixel == 24) {
        const QRgb red = jpeg.image.pixel(600, 700);
        QVERIFY2(qRed(red) > 200 && qGreen(red) < 60 && qBlue(red) < 60,
                 qPrintable(QString::number(red, 16)));
    }
}

void tst_BmpToFile::writesPngPixelForPixel_data() {
    writesJpegOfTheBitmapsSize_data();
}

void tst_BmpToFile::writesPngPixelForPixel() {
    QFETCH(int, bitsPerPixel);
    const TestBitmap bitmap(850, 1100, bitsPerPixel, 96);
    QString written;
    QCOMPARE(convert(&bitmap.handle, 2, QStringLiteral("page"), &written), KTBmpOk);
    QCOMPARE(written, m_out->filePath(QStringLiteral("page.png")));
    const QImage png(written, "PNG");
    QCOMPARE(png.size(), QSize(850, 1100));
    for (const QPoint p : {QPoint(100, 200), QPoint(299, 399)})
        QCOMPARE(png.pixel(p), qRgb(0, 0, 0));
    for (const QPoint p : {QPoint(99, 200), QPoint(300, 399), QPoint(849, 1099), QPoint(849, 0)})
        QCOMPARE(png.pixel(p), qRgb(255, 255, 255));
    QCOMPARE(png.pixel(600, 700), bitsPerPixel == 24 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    // The picture keeps its resolution.
    QCOMPARE(png.dotsPerMeterX(), 3780);
    QCOMPARE(png.dotsPerMeterY(), 3780);
}

void tst_BmpToFile::writesTiffOneBitG4AtTheBitmapsResolution_data() {
    QTest::addColumn<int>("bitsPerPixel");
    QTest::addColumn<int>("dpi");
    QTest::newRow("1-bit fax page at 200 dpi") << 1 << 200;
    QTest::newRow("colour page at 200 dpi") << 24 << 200;
    QTest::newRow("1-bit at 96 dpi") << 1 << 96;
}

void tst_BmpToFile::writesTiffOneBitG4AtTheBitmapsResolution() {
    QFETCH(int, bitsPerPixel);
    QFETCH(int, dpi);
    // A Letter page at 200 dpi: 1700 pixels, not a whole number of bytes.
    const TestBitmap bitmap(1700, 2200, bitsPerPixel, dpi);
    QString written;
    QCOMPARE(convert(&bitmap.handle, 3, QStringLiteral("fax_1"), &written), KTBmpOk);
    QCOMPARE(written, m_out->filePath(QStringLiteral("fax_1.tif")));
    const DecodedTiff tiff = decodeTiff(written);
    QVERIFY(tiff.ok);
    QCOMPARE(tiff.width, 1700u);
    QCOMPARE(tiff.height, 2200u);
    QCOMPARE(tiff.compression, uint16_t(COMPRESSION_CCITTFAX4));
    QCOMPARE(tiff.bitsPerSample, uint16_t(1));
    QCOMPARE(tiff.samplesPerPixel, uint16_t(1));
    QCOMPARE(tiff.resolutionUnit, uint16_t(RESUNIT_INCH));
    QCOMPARE(tiff.xResolution, float(dpi));
    QCOMPARE(tiff.yResolution, float(dpi));
    QCOMPARE(tiff.pages, 1);
    for (const QPoint p : {QPoint(100, 200), QPoint(299, 399), QPoint(200, 300)})
        QVERIFY(isBlack(tiff.image, p.x(), p.y()));
    for (const QPoint p : {QPoint(99, 200), QPoint(300, 300), QPoint(1699, 0), QPoint(1699, 2199)})
        QVERIFY(isWhite(tiff.image, p.x(), p.y()));
    // Red is darker than mid-grey: on a fax it prints black.
    QCOMPARE(isBlack(tiff.image, 600, 700), bitsPerPixel == 24);
}

void tst_BmpToFile::writesPdfOfOnePage() {
    const TestBitmap bitmap(850, 1100, 24, 100);
    QString written;
    QCOMPARE(convert(&bitmap.handle, 4, QStringLiteral("voucher"), &written), KTBmpOk);
    QCOMPARE(written, m_out->filePath(QStringLiteral("voucher.pdf")));
    const QString info = runTool(QStringLiteral("pdfinfo"), {written});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 792 pts"))),
             qPrintable(info));
    // Rendered back at the bitmap's resolution, the squares are where the bitmap has them.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), written, m_out->filePath(QStringLiteral("rendered"))});
    const QImage page(m_out->filePath(QStringLiteral("rendered.png")));
    QCOMPARE(page.size(), QSize(850, 1100));
    QVERIFY(isBlack(page, 200, 300));
    QVERIFY(isWhite(page, 50, 50));
    QVERIFY(isWhite(page, 400, 300));
    const QRgb red = page.pixel(600, 700);
    QVERIFY(qRed(red) > 200 && qGreen(red) < 60);
}

void tst_BmpToFile::answersItsErrorCodes_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expected");
    QTest::newRow("no handle") << "null" << 1 << int(KTBmpBadHandle);
    QTest::newRow("wrong structure size") << "structSize" << 1 << int(KTBmpBadHandle);
    QTest::newRow("no width") << "width" << 2 << int(KTBmpBadHandle);
    QTest::newRow("8 bits per pixel") << "bitsPerPixel" << 2 << int(KTBmpBadHandle);
    QTest::newRow("rows shorter than the width") << "bytesPerLine" << 3 << int(KTBmpBadHandle);
    QTest::newRow("no bits") << "bits" << 3 << int(KTBmpBadHandle);
    QTest::newRow("mode 0 (the caller's own BMP)") << "" << 0 << int(KTBmpUnknownMode);
    QTest::newRow("mode 5") << "" << 5 << int(KTBmpUnknownMode);
    QTest::newRow("no room for the extension") << "shortBuffer" << 1 << int(KTBmpBadName);
    QTest::newRow("name not terminated within size") << "unterminated" << 2 << int(KTBmpBadName);
    QTest::newRow("empty name") << "emptyName" << 2 << int(KTBmpBadName);
    QTest::newRow("folder missing") << "missingFolder" << 1 << int(KTBmpWriteFailed);
}

void tst_BmpToFile::answersItsErrorCodes() {
    QFETCH(QString, fault);
    QFETCH(int, mode);
    QFETCH(int, expected);
    TestBitmap bitmap(64, 32, 24, 96);
    KTBitmap& h = bitmap.handle;
    if (fault == QLatin1String("structSize"))
        h.structSize -= 4;
    else if (fault == QLatin1String("width"))
        h.width = 0;
    else if (fault == QLatin1String("bitsPerPixel"))
        h.bitsPerPixel = 8;
    else if (fault == QLatin1String("bytesPerLine"))
        h.bytesPerLine = 64 * 3 - 1;
    else if (fault == QLatin1String("bits"))
        h.bits = nullptr;

    const QString folder =
        fault == QLatin1String("missingFolder") ? m_out->filePath(QStringLiteral("no/such")) : m_out->path();
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/page"));
    if (fault == QLatin1String("emptyName"))
        name.clear();
    QByteArray buffer(256, '\0');
    memcpy(buffer.data(), name.constData(), size_t(name.size()));
    const QByteArray before = buffer;
    int32_t size = 256;
    if (fault == QLatin1String("shortBuffer"))
        size = int32_t(name.size()) + 4; // the name and ".jp" fit, the zero does not
    else if (fault == QLatin1String("unterminated"))
        size = int32_t(name.size());
    const int32_t result =
        m_convert(fault == QLatin1String("null") ? nullptr : &h, mode, buffer.data(), size);
    QCOMPARE(result, expected);
    QCOMPARE(buffer, before);
    QCOMPARE(filesIn(m_out->path()), QStringList());
}

void tst_BmpToFile::failedWriteLeavesNoFile_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("JPEG") << 1;
    QTest::newRow("PNG") << 2;
    QTest::newRow("TIFF") << 3;
    QTest::newRow("PDF") << 4;
}

void tst_BmpToFile::failedWriteLeavesNoFile() {
    QFETCH(int, mode);
    static const char* const extensions[] = {"", ".jpg", ".png", ".tif", ".pdf"};
    // The file name the library would write is taken by a folder: the rename cannot happen.
    QVERIFY(QDir(m_out->path()).mkdir(QStringLiteral("page") + QLatin1String(extensions[mode])));
    const QStringList before = filesIn(m_out->path());
    const TestBitmap bitmap(300, 200, 24, 96);
    QCOMPARE(convert(&bitmap.handle, mode, QStringLiteral("page")), KTBmpWriteFailed);
    QCOMPARE(filesIn(m_out->path()), before);
}

void tst_BmpToFile::replacesAnExistingFile() {
    QFile old(m_out->filePath(QStringLiteral("page.png")));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older picture");
    old.close();
    const TestBitmap bitmap(850, 1100, 1, 96);
    QCOMPARE(convert(&bitmap.handle, 2, QStringLiteral("page")), KTBmpOk);
    QCOMPARE(QImage(old.fileName(), "PNG").size(), QSize(850, 1100));
    QCOMPARE(filesIn(m_out->path()), QStringList{QStringLiteral("page.png")});
}

void tst_BmpToFile::writeCutShortKeepsTheOldFile_data() {
    failedWriteLeavesNoFile_data();
}

void tst_BmpToFile::writeCutShortKeepsTheOldFile() {
    QFETCH(int, mode);
    static const char* const extensions[] = {"", ".jpg", ".png", ".tif", ".pdf"};
    const QString target = m_out->filePath(QStringLiteral("page") + QLatin1String(extensions[mode]));
    QFile old(target);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the picture of an earlier run");
    old.close();
    const TestBitmap noisy = noisyBitmap(); // every format needs far more than the limit below

    // Files of this process may grow to 2 KB only: the write fails part of the way.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 2048;
    const sighandler_t previous = signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int32_t result = convert(&noisy.handle, mode, QStringLiteral("page"));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    QCOMPARE(result, KTBmpWriteFailed);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the picture of an earlier run"));
    QCOMPARE(filesIn(m_out->path()), QStringList{QFileInfo(target).fileName()});
}

void tst_BmpToFile::takesTheJpegQualityFromTheInstallation() {
    const TestBitmap noisy = noisyBitmap();
    auto sizeAt = [&](const QString& quality) {
        setJpegQuality(quality);
        QString written;
        if (convert(&noisy.handle, 1, quality.isEmpty() ? QStringLiteral("default") : quality, &written) !=
            KTBmpOk)
            return qint64(-1);
        return QFileInfo(written).size();
    };
    const qint64 low = sizeAt(QStringLiteral("10"));
    const qint64 high = sizeAt(QStringLiteral("98"));
    const qint64 unusable = sizeAt(QStringLiteral("250"));
    const qint64 ninety = sizeAt(QStringLiteral("90"));
    setJpegQuality(QStringLiteral("90"));
    QVERIFY2(low > 0 && low * 2 < high, qPrintable(QStringLiteral("%1 %2").arg(low).arg(high)));
    QCOMPARE(unusable, ninety); // a quality out of range counts as the default, 90
    QVERIFY(ninety < high && ninety > low);
}

QTEST_MAIN(tst_BmpToFile)
#include "tst_bmptofile.moc"
