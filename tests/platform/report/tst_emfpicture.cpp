/*
 * Builds small EMF files in memory, damages some of them at chosen byte offsets, and checks how
 * checkEmf, loadEmfPicture and a report's background loading treat them. A sound file has to come
 * back as a QPicture that plays back as vectors, while a damaged or too costly one has to end in a
 * ReportError with an exact text. The files go through a temporary folder because the loader takes
 * a path, and that path later fills the %1 of the expected message. The patched offsets depend on
 * the records formEmf writes and on their order.
 */
#include "EmfBuilder.h"
#include "PageRecorder.h"
#include "ReportFixture.h"

#include "platform/report/EmfPicture.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace platform;

namespace {

const QString kCaption = QStringLiteral("客戶名稱");

// A form background: a red block at (100, 50)-(300, 150) and a caption below it.
QByteArray formEmf() {
    // The tests that patch bytes count on this layout: the header fills bytes 0 to 87, record 2
    // starts at byte 88 and the text record at byte 300. Adding, removing or reordering calls here
    // moves the later offsets and the record number 10 in the message about glyph numbers.
    return EmfBuilder()
        .brush(1, qRgb(255, 0, 0))
        .rectangle(QRect(QPoint(100, 50), QPoint(300, 150)))
        .font(2, -20, QStringLiteral("AR PL UMing TW"))
        .text(20, 160, kCaption)
        .bytes();
}

// Gives the full path of the new file, or an empty string when it cannot be opened or takes fewer
// bytes than it was given.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& data) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

// Turns the outcome of a load into one string that can be compared. A load that succeeds gives
// "(loaded)", which matches none of the expected messages, so a damaged file that is accepted
// fails the comparison. An exception of another type is not caught here.
QString loadError(const QString& path, const EmfLimits& limits = {}) {
    try {
        loadEmfPicture(path, limits);
    } catch (const ReportError& e) {
        return e.text();
    }
    return QStringLiteral("(loaded)");
}

// Counts pixels whose grey value is below 100. Pure red has qGray 255 * 11 / 32 = 87 and so counts
// as dark too, which is why the areas passed in have to stay clear of the red block. QRect's
// bottom() and right() lie inside the rectangle, hence the <= in both loops.
int darkPixels(const QImage& img, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(img.pixel(x, y)) < 100;
    }
    return n;
}

// Leaves some room around pure red, so that small colour differences from conversion or
// rasterizing do not matter.
bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// A picture of many blocks, slow and large to convert.
QByteArray heavyEmf(int blocks) {
    EmfBuilder b;
    b.brush(1, qRgb(0, 0, 255));
    // The remainders keep the blocks inside the 400 x 200 picture: the largest x is 389 + 10 = 399
    // and the largest y is 189 + 10 = 199. Block 400, for example, lands at (10, 20).
    for (int i = 0; i < blocks; ++i)
        b.rectangle(QRect(i % 390, i % 190, 10, 10));
    return b.bytes();
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data added, and
// QFETCH reads the row's values by column name.
class TestEmfPicture : public QObject {
    Q_OBJECT
private slots:
    void loadsAsVectorPicture();
    void describedPictureLoads();
    void backgroundStaysVectorInPdfAndShowsInPictures();
    void brokenFilesFailClearly_data();
    void brokenFilesFailClearly();
    void conversionIsBounded_data();
    void conversionIsBounded();
    void heavyPictureConvertsWithinDefaultLimits();
};

void TestEmfPicture::loadsAsVectorPicture() {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "form.emf", formEmf());
    EmfHeader header;
    // checkEmf answers with a description of the fault, so an empty string means the file is
    // sound. It also fills in the header when it is given one.
    QCOMPARE(checkEmf(formEmf(), &header), QString());
    // The frame counts hundredths of a millimetre: 10584 is 105.84 mm, and 105.84 / 25.4 * 96
    // gives the 400 pixels expected below.
    QCOMPARE(header.frame.width(), 10584);

    const QPicture pic = loadEmfPicture(path);
    QVERIFY(!pic.isNull());
    // As large as the frame: 105.84 mm x 52.92 mm at 96 dpi.
    QCOMPARE(pic.boundingRect().size(), QSize(400, 200));

    // Played back it draws outlines (the caption's glyphs among them), no bitmap.
    PageRecorder device;
    {
        // The braces end the painter before the engine's counts are read; the same holds for the
        // images painted below.
        QPainter p(&device);
        p.drawPicture(QPointF(0, 0), pic);
    }
    QVERIFY(device.engine().images.isEmpty());
    QVERIFY(device.engine().paths > 0);

    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.drawPicture(QPointF(0, 0), pic);
    }
    // The block covers (100, 50) to (300, 150). The points are its centre, a spot just inside its
    // top left corner, one 5 pixels left of it and one 10 pixels below it.
    QVERIFY(isRed(img.pixel(200, 100)));
    QVERIFY(isRed(img.pixel(105, 55)));
    QVERIFY(!isRed(img.pixel(95, 100)));
    QVERIFY(!isRed(img.pixel(200, 160)));

    // Drawn four times as large it stays sharp: a vector edge, not a stretched pixel.
    QImage big(1600, 800, QImage::Format_RGB32);
    big.fill(Qt::white);
    {
        QPainter p(&big);
        p.scale(4, 4);
        p.drawPicture(QPointF(0, 0), pic);
    }
    // The block's left edge at 100 falls on 400 here. Pixel 403 must already be red and pixel 397
    // not yet.
    QVERIFY(isRed(big.pixel(403, 400)));
    QVERIFY(!isRed(big.pixel(397, 400)));
    QVERIFY(darkPixels(big, QRect(80, 640, 320, 90)) > 2000); // the caption, four times as large
    // Beside the caption the paper is blank, which shows that the dark pixels counted above come
    // from the caption.
    QCOMPARE(darkPixels(big, QRect(1300, 640, 200, 90)), 0);
}

// Writers put "program\0title\0\0" after a header of 108 bytes (no pixel format, the size in
// micrometres); such a file is drawn as any other.
void TestEmfPicture::describedPictureLoads() {
    QByteArray d = formEmf();
    // 6 + 1 + 4 + 1 + 1 = 13 UTF-16 characters, thus 26 bytes, which the next lines pad to 28
    // because EMF record sizes are multiples of four.
    const QString text = QStringLiteral("ZEZE02") + QChar(0) + QStringLiteral("form") + QChar(0) + QChar(0);
    QByteArray chars(reinterpret_cast<const char*>(text.utf16()), int(text.size()) * 2);
    chars.resize((chars.size() + 3) / 4 * 4, '\0');
    // The 12 zeros take bytes 88 to 99 and the two sizes bytes 100 to 107, so the description
    // starts at 108.
    d.insert(88, QByteArray(12, '\0') + EmfBuilder::i32(320000) + EmfBuilder::i32(240000) + chars);
    // The three patches make the header agree with the inserted bytes: its own size (108 + 28 =
    // 136) at byte 4, the file size at 48, and the description's length in characters and its
    // offset at 60. The file size has to be taken after the insert.
    d.replace(4, 4, EmfBuilder::u32(quint32(108 + chars.size())));
    d.replace(48, 4, EmfBuilder::u32(quint32(d.size())));
    d.replace(60, 8, EmfBuilder::u32(quint32(text.size())) + EmfBuilder::u32(108));
    QCOMPARE(checkEmf(d), QString());
    QTemporaryDir dir;
    const QPicture pic = loadEmfPicture(writeFile(dir, "described.emf", d));
    QCOMPARE(pic.boundingRect().size(), QSize(400, 200));
}

void TestEmfPicture::backgroundStaysVectorInPdfAndShowsInPictures() {
    QTemporaryDir dir;
    const QString path = writeFile(dir, "CHS_ZEZE02H.emf", formEmf());
    ReportFixture f({{"A1", "0001", 20}});
    f.report->loadBackground(path);
    QVERIFY(!f.report->backgroundPicture().isNull());
    QVERIFY(f.report->generate());
    // The count has to be 3, since the PDF part rasterizes page 3 and expects pdftoppm to name its
    // output shown-3.png.
    QCOMPARE(f.report->printer()->pageCount(), 3);

    // In a picture the block stands at the printable area's top left (37.8 px) plus its place.
    PageImageOptions o;
    o.page = 2;
    const QImage page = renderPageImage(*f.report->printer(), o);
    // 37.8 pixels are 10 mm at 96 dpi, rounded to 38 here. The block starts 100 pixels further
    // right, so 38 + 200 is inside it and 38 + 90 still outside.
    QVERIFY(isRed(page.pixel(38 + 200, 38 + 100)));
    QVERIFY(!isRed(page.pixel(38 + 90, 38 + 100)));

    // In a PDF it is vectors on every page, no embedded image; a reader shows block and caption.
    const QString pdf = dir.filePath("report.pdf");
    QString error;
    QVERIFY2(ReportPrintOut::writePdf(*f.report->printer(), pdf, "Title", &error), qPrintable(error));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("/Subtype /Image"));
    QProcess raster;
    // Needs pdftoppm on the search path; if it cannot be started, waitForFinished returns false
    // and the test fails. At 96 dpi a Letter page measures 816 x 1056 pixels, so the coordinates
    // are those used for the page picture.
    raster.start("pdftoppm", {"-r", "96", "-f", "3", "-l", "3", "-png", pdf, dir.filePath("shown")});
    QVERIFY(raster.waitForFinished(30000));
    const QImage shown(dir.filePath("shown-3.png"));
    QCOMPARE(shown.size(), QSize(816, 1056));
    QVERIFY(isRed(shown.pixel(38 + 200, 38 + 100)));
    QVERIFY(darkPixels(shown, QRect(38 + 20, 38 + 160, 80, 22)) > 60);

    // A background that cannot be read leaves the one there was.
    const QString broken = writeFile(dir, "broken.emf", formEmf().left(60));
    QVERIFY_THROWS_EXCEPTION(ReportError, f.report->loadBackground(broken));
    QVERIFY(!f.report->backgroundPicture().isNull());
    QVERIFY_THROWS_EXCEPTION(ReportError, f.report->loadBackground(dir.filePath("missing.bmp")));
}

void TestEmfPicture::brokenFilesFailClearly_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    const QByteArray good = formEmf();
    // The %1 stays open in these texts until the test slot fills in the path.
    const QString unsound = QStringLiteral("The picture file \"%1\" is not a sound EMF file: ");
    // Overwrites four bytes of a copy of the sound file, so a row differs from a loadable file in
    // one field only.
    auto patched = [&](int at, quint32 value) {
        QByteArray d = good;
        const QByteArray v = EmfBuilder::u32(value);
        d.replace(at, 4, v);
        return d;
    };
    const QString converterRefuses = QStringLiteral(
        "The picture file \"%1\" could not be converted: the converter cannot read the picture's records");
    QTest::newRow("empty file") << QByteArray() << unsound + "it is too short for an EMF header";
    // Padded to 200 bytes so that the signature decides and not the length, which has a message of
    // its own.
    QTest::newRow("a PNG picture") << QByteArray("\x89PNG\r\n\x1a\n").leftJustified(200, '\0')
                                   << QStringLiteral("The picture file \"%1\" is not an EMF file");
    QTest::newRow("wrong signature") << patched(40, 0x12345678)
                                     << QStringLiteral("The picture file \"%1\" is not an EMF file");
    // Here arg() works on the second literal alone, before the two are joined. Applied to the
    // joined text, it would put the size where the path belongs.
    QTest::newRow("cut short") << good.left(good.size() - 20)
                               << unsound + QStringLiteral(
                                                "it is cut short: its header gives %1 bytes, the file has %2")
                                                .arg(good.size())
                                                .arg(good.size() - 20);
    QTest::newRow("odd header size") << patched(4, 90) << unsound + "its header has a size of 90 bytes";
    // A record of no size would keep a naive reader at one place for ever.
    QTest::newRow("record of no size")
        << patched(88 + 4, 0) << unsound + "record 2 at byte 88 has a size of 0 bytes";
    // The size is a multiple of four, and 88 + 4294967292 wraps to 84 in 32 bits, so a bounds
    // check done in 32-bit arithmetic would let it pass.
    QTest::newRow("record past the end")
        << patched(88 + 4, 0xFFFFFFFC) << unsound + "record 2 at byte 88 has a size of 4294967292 bytes";
    QTest::newRow("unknown record") << patched(88, 999)
                                    << unsound + "record 2 at byte 88 has the unknown type 999";
    // The text record's string at byte 177 of its 100: the converter refuses the file, and
    // leaves nothing behind it that a sanitizer would report in its place.
    QTest::newRow("text past the end of its record") << patched(348, 177) << converterRefuses;
    // The same text given as glyph numbers: the converter would write past its buffers.
    QTest::newRow("text given as glyph numbers")
        << patched(352, 0x10)
        << QStringLiteral("The picture file \"%1\" could not be converted: the converter cannot draw the "
                          "text of record 10, given as glyph numbers");
    // The header names a description of 40 characters that starts past the header's 88 bytes:
    // the converter would read its texts beyond the end of the file.
    {
        QByteArray d = EmfBuilder().bytes();
        d.replace(60, 8, EmfBuilder::u32(40) + EmfBuilder::u32(100));
        QTest::newRow("description past the header") << d << converterRefuses;
    }
    QTest::newRow("description without its zeros") << [&] {
        EmfBuilder b;
        QByteArray d = b.bytes();
        // Inside the header's first bytes, which hold no two zero characters.
        d.replace(60, 8, EmfBuilder::u32(4) + EmfBuilder::u32(88));
        d.replace(4, 4, EmfBuilder::u32(96));
        // Four characters A, B, C and D in 8 bytes, so the header grows from 88 to 96. The length
        // is given explicitly because the literal holds zero bytes.
        d.insert(88, QByteArray("A\0B\0C\0D\0", 8));
        d.replace(48, 4, EmfBuilder::u32(quint32(d.size())));
        return d;
    }() << converterRefuses;
    // The record carries two of the four numbers that a rectangle's corners need.
    QTest::newRow("rectangle without its corners")
        << EmfBuilder().record(EmfBuilder::Rectangle, EmfBuilder::u32(1) + EmfBuilder::u32(2)).bytes()
        << converterRefuses;
    QTest::newRow("no end record") << EmfBuilder().rectangle(QRect(0, 0, 10, 10)).bytes(false)
                                   << unsound + "it has no end-of-file record";
    // QRect counts both corner points as inside, so a frame from (0, 0) to (0, 0) is 1 wide, that
    // is 0.01 mm.
    QTest::newRow("no frame") << EmfBuilder(QRect(0, 0, 10, 10), QRect(QPoint(0, 0), QPoint(0, 0))).bytes()
                              << unsound + "its frame of 0.01 x 0.01 mm is not a picture size";
    QTest::newRow("frame of a kilometre")
        << EmfBuilder(QRect(0, 0, 10, 10), QRect(QPoint(0, 0), QPoint(100000000, 100))).bytes()
        << unsound + "its frame of 1e+06 x 1.01 mm is not a picture size";
    // The width is 10583 + 2147483648 + 1 = 2147494232, more than an int holds. The message shows
    // it as 21474942.32 mm rounded to six digits, so the width has to be computed in a wider type.
    QTest::newRow("frame from the lowest integer")
        << EmfBuilder(QRect(0, 0, 10, 10), QRect(QPoint(INT_MIN, 0), QPoint(10583, 5291))).bytes()
        << unsound + "its frame of 2.14749e+07 x 52.92 mm is not a picture size";
}

void TestEmfPicture::brokenFilesFailClearly() {
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "broken.emf", data);
    QCOMPARE(loadError(path), message.arg(path));
    QCOMPARE(loadError(dir.filePath("none.emf")),
             QStringLiteral("Cannot read the picture file \"%1\": No such file or directory")
                 .arg(dir.filePath("none.emf")));
}

void TestEmfPicture::conversionIsBounded_data() {
    QTest::addColumn<int>("maxFileKb");
    QTest::addColumn<int>("maxMemoryMb");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("message");
    // Each row tightens one limit and leaves the others wide, so the message can be put down to
    // that limit.
    QTest::newRow("file too large") << 64 << 512 << 10000 << "The picture file \"%1\" is larger than 64 kB";
    QTest::newRow("too slow") << 32768 << 512 << 1
                              << "The picture file \"%1\" took longer than 0.001 s to convert";
    QTest::newRow("too much memory")
        << 32768 << 16 << 30000
        << "The picture file \"%1\" could not be converted: more than 16 MB of memory needed";
}

void TestEmfPicture::conversionIsBounded() {
    QFETCH(int, maxFileKb);
    QFETCH(int, maxMemoryMb);
    QFETCH(int, timeoutMs);
    QFETCH(QString, message);
#if defined(__SANITIZE_ADDRESS__)
    if (maxMemoryMb < 512)
        QSKIP("address-sanitizer builds leave the converter's memory unlimited");
#endif
    QTemporaryDir dir;
    // 100000 rectangle records of 24 bytes make about 2.4 MB: far over the 64 kB of the first row,
    // well under the 32 MB of the others.
    const QString path = writeFile(dir, "heavy.emf", heavyEmf(100000));
    EmfLimits limits;
    limits.maxFileBytes = qint64(maxFileKb) << 10;
    limits.maxMemoryBytes = qint64(maxMemoryMb) << 20;
    limits.timeoutMs = timeoutMs;
    QCOMPARE(loadError(path, limits), message.arg(path));
}

void TestEmfPicture::heavyPictureConvertsWithinDefaultLimits() {
    QTemporaryDir dir;
    // The same file as in conversionIsBounded, so the refusals there come from the tightened
    // limits and not from the file.
    const QString path = writeFile(dir, "heavy.emf", heavyEmf(100000));
    const QPicture pic = loadEmfPicture(path);
    QCOMPARE(pic.boundingRect().size(), QSize(400, 200));
}

QTEST_MAIN(TestEmfPicture)
#include "tst_emfpicture.moc"
