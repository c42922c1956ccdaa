/*
 * Exports the pages of generated reports as picture files and checks the names, the contents, the
 * order and what remains after a cancel, a failed write or a refused run. A ReportFixture supplies
 * the rows, generate() lays them out, and exportPages then renders the printer's pages on several
 * threads. Rendering a page alone with renderPageImage serves as the reference for the exported
 * files. The last tests leave out the export and look at the vector background that pages share,
 * when drawn from many threads, kept as a layer and reduced to one bit.
 */
#include "ReportFixture.h"

#include "platform/report/PageExport.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPrinter.h"

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

using namespace platform;

namespace {

// A vector background: a blue block at the printable area's top left and a caption.
QPicture formPicture() {
    // The block's place matters to the tests: they look for blue at (38 + 150, 38 + 50), the
    // middle of the 300 x 100 block once it is moved by the 10 mm margin.
    QPicture pic;
    QPainter p(&pic);
    p.fillRect(QRectF(0, 0, 300, 100), QColor(0, 0, 255));
    QFont f;
    // A size in pixels keeps the caption independent of the resolution of the device it is
    // recorded on.
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QPointF(10, 150), QStringLiteral("FORM"));
    // Finishes the recording before the picture is returned; the painter's own destructor would
    // run only after the return value is made.
    p.end();
    return pic;
}

// Leaves room around pure blue for rounding in the rasterizer.
bool isBlue(QRgb c) {
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}

// Lists hidden files too, so that temporary files left behind show up in the comparisons. Folders
// are left out. The order is by name, which equals page order as long as the numbers are padded to
// the same width.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Builds the expected names from zero-padded numbers: names("c", 1, 3, 2, "png") gives c01.png,
// c02.png and c03.png. An empty range gives an empty list.
QStringList names(const QString& stem, int from, int to, int digits, const QString& ext) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << stem + QStringLiteral("%1").arg(i, digits, 10, QLatin1Char('0')) + u'.' + ext;
    return out;
}

// Gives a null image when the file cannot be decoded, which then fails the comparison of size or
// content.
QImage decoded(const QString& path) {
    QImageReader reader(path);
    return reader.read();
}

} // namespace

// Pairs of slots share a name: the one ending in _data supplies the rows for the other.
class TestPageExport : public QObject {
    Q_OBJECT
private slots:
    void picturesInFlightFollowTheBudget_data();
    void picturesInFlightFollowTheBudget();
    void aPageTooLargeToMakeIsAnErrorNotAFile_data();
    void aPageTooLargeToMakeIsAnErrorNotAFile();
    void aWriterOfTheCallerWritesOnTheCallingThreadInPageOrder();
    void fileNames_data();
    void fileNames();
    void filesHoldTheirPages_data();
    void filesHoldTheirPages();
    void rangeOfHalfPages();
    void cancelLeavesWholeLeadingPages();
    void failedWriteStopsInPageOrder();
    void refusedRuns_data();
    void refusedRuns();
    void vectorBackgroundFromManyThreads();
    void backgroundDrawnOncePerTarget();
    void faxPicturesAreOneBit();
};

void TestPageExport::fileNames_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("name");
    // With 0 digits the page count sets the width: 12 pages need two digits, so page 1 becomes
    // p01, while 9 pages need one. A given width wins over the count, as 4 does in the last row.
    QTest::newRow("12 pages: two digits") << 1 << 12 << 0 << "p01.bmp";
    QTest::newRow("12 pages: the last") << 12 << 12 << 0 << "p12.bmp";
    QTest::newRow("9 pages: one digit") << 9 << 9 << 0 << "p9.bmp";
    QTest::newRow("digits given") << 7 << 12 << 4 << "p0007.bmp";
}

void TestPageExport::fileNames() {
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(int, digits);
    QFETCH(QString, name);
    QCOMPARE(pageFileName("p", page, count, "bmp", digits), name);
}

void TestPageExport::filesHoldTheirPages_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("threads");
    QTest::newRow("bmp, one thread") << "bmp" << 1;
    QTest::newRow("bmp, four threads") << "bmp" << 4;
    // 0 threads leaves the number to the exporter.
    QTest::newRow("png, every core") << "png" << 0;
}

void TestPageExport::filesHoldTheirPages() {
    QFETCH(QString, format);
    QFETCH(int, threads);
    // 90 rows fill 12 pages, enough for two-digit names and for several pages to be in work at
    // once.
    ReportFixture f({{"A1", "0001", 90}});
    f.report->setBackgroundPicture(formPicture());
    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    QCOMPARE(pr.pageCount(), 12);

    QTemporaryDir dir;
    PageExportOptions o;
    o.prefix = dir.filePath("page");
    o.format = format;
    o.threads = threads;
    QList<int> progress;
    // The total has to stay the same throughout, while the finished count may not fall and has to
    // end at the total.
    o.progress = [&](int done, int total) {
        QCOMPARE(total, 12);
        progress << done;
    };
    const PageExportResult r = exportPages(pr, o);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(entries(dir.path()), names("page", 1, 12, 2, format));
    QCOMPARE(r.files.size(), 12);
    QCOMPARE(progress.last(), 12);
    QVERIFY(std::is_sorted(progress.begin(), progress.end()));

    // Each file decodes to exactly its own page, with the background under it.
    QImage previous;
    // Files are listed in page order whichever thread made them, so page n is at index n - 1.
    for (int page = 1; page <= 12; ++page) {
        const QImage file = decoded(r.files[page - 1]).convertToFormat(QImage::Format_RGB888);
        PageImageOptions one;
        one.page = page;
        QCOMPARE(file, renderPageImage(pr, one));
        QVERIFY(isBlue(file.pixel(38 + 150, 38 + 50)));
        // Neighbouring pages must differ, otherwise a page written twice could go unnoticed. For
        // page 1 the previous image is null, which differs from any real page.
        QVERIFY(file != previous);
        previous = file;
    }
}

void TestPageExport::rangeOfHalfPages() {
    ReportFixture f({{"A1", "0001", 16}});
    f.report->setPageStyle(PageStyle::HalfPage);
    f.report->setPageStartBand(f.group);
    f.detail->setHeight(120);
    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    // 16 rows at two a half make 8 halves, so the file names have one digit although the range
    // holds just two pages.
    QCOMPARE(pr.logicalPageCount(), 8); // two rows a half between header, group header and footer

    QTemporaryDir dir;
    PageExportOptions o;
    o.prefix = dir.filePath("half");
    o.firstPage = 3;
    o.lastPage = 4;
    // 100 tenths of a millimetre are 10 mm, or 37.8 pixels at 96 dpi. This is the 38 missing from
    // the height of page 3; page 4 keeps the full half of 1056 / 2 = 528, and the widths stay at
    // 816.
    o.image.shiftXTenths = o.image.shiftYTenths = 100;
    const PageExportResult r = exportPages(pr, o);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(entries(dir.path()), (QStringList{"half3.bmp", "half4.bmp"}));
    // Pages 3 and 4 are the two halves of sheet 2.
    QCOMPARE(decoded(dir.filePath("half3.bmp")).size(), QSize(816, 528 - 38));
    QCOMPARE(decoded(dir.filePath("half4.bmp")).size(), QSize(816, 528));
}

void TestPageExport::picturesInFlightFollowTheBudget_data() {
    QTest::addColumn<qint64>("pictureBytes");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("pages");
    // A 64-bit type is needed twice over: 2048 * MB does not fit an int, and the values must have
    // exactly the column's type.
    constexpr qint64 MB = 1024 * 1024;
    // A half Letter page: 96 dpi 1.2 MB, 1200 dpi 202 MB, 2400 dpi 808 MB.
    QTest::newRow("96 dpi in 512 MB: many") << qint64(1293000) << 512 * MB << 413;
    QTest::newRow("1200 dpi in 512 MB: none ahead") << qint64(201960000) << 512 * MB << 1;
    // 2147483648 / 201960000 gives 10, less two is 8. With 512 MB the quotient is 2, which would
    // leave none, so one page remains.
    QTest::newRow("1200 dpi in 2 GB: eight") << qint64(201960000) << 2048 * MB << 8;
    QTest::newRow("2400 dpi in 512 MB: one at a time") << qint64(807840000) << 512 * MB << 1;
    // Covers the division by a picture size of zero.
    QTest::newRow("no picture: one") << qint64(0) << 512 * MB << 1;
}

void TestPageExport::picturesInFlightFollowTheBudget() {
    QFETCH(qint64, pictureBytes);
    QFETCH(qint64, budget);
    QFETCH(int, pages);
    QCOMPARE(pagesInBudget(pictureBytes, budget), pages);
}

void TestPageExport::aPageTooLargeToMakeIsAnErrorNotAFile_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("fits");
    QTest::newRow("200 dpi") << 200 << true;
    // 8.5 x 11 inches at 8000 dpi are 68000 x 88000 pixels, nearly 18 GB at three bytes each.
    QTest::newRow("8000 dpi: over 2 GB a page") << 8000 << false;
    QTest::newRow("60000 dpi") << 60000 << false;
}

void TestPageExport::aPageTooLargeToMakeIsAnErrorNotAFile() {
    QFETCH(int, dpi);
    QFETCH(bool, fits);
    ReportFixture f({{"A1", "0001", 3}});
    QVERIFY(f.report->generate());
    QTemporaryDir dir;
    PageExportOptions o;
    o.prefix = dir.filePath("h");
    o.image.resolution = dpi;
    o.threads = 2;
    int written = 0;
    // Nothing reaches the writer for a page that cannot be made.
    o.write = [&](int page, const QImage& picture, QString*) {
        ++written;
        return picture.isNull() ? QString() : dir.filePath(QStringLiteral("h%1").arg(page));
    };
    const PageExportResult r = exportPages(*f.report->printer(), o);
    QCOMPARE(r.ok, fits);
    QCOMPARE(r.unrenderable, !fits);
    // The three rows fill one page, hence a single call when the picture can be made.
    QCOMPARE(written, fits ? 1 : 0);
    if (!fits) {
        QVERIFY2(
            r.error.startsWith(QStringLiteral("Page 1 cannot be made into a picture at %1 dpi").arg(dpi)),
            qPrintable(r.error));
        QVERIFY(r.files.isEmpty());
    }
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestPageExport::aWriterOfTheCallerWritesOnTheCallingThreadInPageOrder() {
    ReportFixture f({{"A1", "0001", 90}});
    QVERIFY(f.report->generate());
    const int pages = f.report->printer()->logicalPageCount();
    // More than twice the four threads, so pages can finish out of order and the exporter has to
    // put them back in sequence before calling the writer.
    QVERIFY(pages > 8);
    QTemporaryDir dir;
    PageExportOptions o;
    o.prefix = dir.filePath("w");
    o.threads = 4;
    QList<int> order;
    bool otherThread = false;
    const auto caller = std::this_thread::get_id();
    // The name returned here is what appears in the result's list of files, in place of a name
    // built from the prefix.
    o.write = [&](int page, const QImage& picture, QString*) {
        otherThread = otherThread || std::this_thread::get_id() != caller;
        order << page;
        const QString name = dir.filePath(QStringLiteral("own-%1.png").arg(page));
        return picture.save(name, "PNG") ? name : QString();
    };
    const PageExportResult r = exportPages(*f.report->printer(), o);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(!otherThread);
    QList<int> expected;
    for (int p = 1; p <= pages; ++p)
        expected << p;
    QCOMPARE(order, expected);
    QCOMPARE(r.files.size(), pages);
    QCOMPARE(r.files.first(), dir.filePath("own-1.png"));
    QCOMPARE(decoded(r.files.last()).size(), QSize(816, 1056));
}

void TestPageExport::cancelLeavesWholeLeadingPages() {
    ReportFixture f({{"A1", "0001", 240}});
    QVERIFY(f.report->generate());
    QCOMPARE(f.report->printer()->pageCount(), 31);

    QTemporaryDir dir;
    PageExportOptions o;
    o.prefix = dir.filePath("c");
    o.format = "png";
    o.threads = 4;
    int seen = 0;
    o.progress = [&](int done, int) { seen = done; };
    // Asks to stop once three pages are reported done. Pages in work at that moment may still be
    // finished, so the test accepts from 3 to 30 files out of 31.
    o.cancelled = [&] { return seen >= 3; };
    const PageExportResult r = exportPages(*f.report->printer(), o);
    QVERIFY(!r.ok);
    QVERIFY(r.cancelled);
    // A cancel is no error: the run counts as not ok, but the error text stays empty.
    QVERIFY(r.error.isEmpty());
    QVERIFY(r.files.size() >= 3 && r.files.size() < 31);
    // What stays are whole pictures of pages 1..k, and no temporary files.
    QCOMPARE(entries(dir.path()), names("c", 1, int(r.files.size()), 2, "png"));
    for (const QString& file : r.files)
        QCOMPARE(decoded(file).size(), QSize(816, 1056));
}

void TestPageExport::failedWriteStopsInPageOrder() {
    ReportFixture f({{"A1", "0001", 90}});
    QVERIFY(f.report->generate());
    QTemporaryDir dir;
    // Page 5's name is taken by a folder, so its file cannot be put in place.
    QVERIFY(QDir(dir.path()).mkdir("e05.bmp"));
    PageExportOptions o;
    o.prefix = dir.filePath("e");
    o.threads = 4;
    const PageExportResult r = exportPages(*f.report->printer(), o);
    QVERIFY(!r.ok);
    QVERIFY(!r.cancelled);
    QCOMPARE(r.error, QStringLiteral("Cannot write \"%1\": Is a directory").arg(dir.filePath("e05.bmp")));
    QStringList expected = names("e", 1, 4, 2, "bmp");
    expected << "e05.bmp";
    // entries() leaves out folders, so the one blocking page 5 is listed separately. Pages 6 to 12
    // may have been rendered already, but no file of theirs may exist.
    QCOMPARE(entries(dir.path()) + QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), expected);
    QCOMPARE(r.files, names(dir.filePath("e"), 1, 4, 2, "bmp"));
}

void TestPageExport::refusedRuns_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    QTest::newRow("no pages") << 0 << "bmp"
                              << ""
                              << "There are no pages to export";
    QTest::newRow("unknown format") << 3 << "xyz"
                                    << ""
                                    << "Pictures cannot be written as \"xyz\"";
    QTest::newRow("missing folder") << 3 << "bmp"
                                    << "missing"
                                    << "The folder \"%1\" does not exist";
}

void TestPageExport::refusedRuns() {
    QFETCH(int, rows);
    QFETCH(QString, format);
    QFETCH(QString, folder);
    QFETCH(QString, error);
    ReportFixture f({{"A1", "0001", rows}});
    // Without this an empty report could still print; with it, zero rows must give zero pages
    // while generate() succeeds.
    f.report->setPrintIfEmpty(false);
    QVERIFY(f.report->generate());
    QTemporaryDir dir;
    const QString where = folder.isEmpty() ? dir.path() : dir.filePath(folder);
    PageExportOptions o;
    o.prefix = where + QStringLiteral("/p");
    o.format = format;
    const PageExportResult r = exportPages(*f.report->printer(), o);
    QVERIFY(!r.ok);
    // One message names the folder and the others have no place for it, so the path is filled in
    // just where there is a %1.
    QCOMPARE(r.error, error.contains("%1") ? error.arg(where) : error);
    QVERIFY(entries(dir.path()).isEmpty());
}

void TestPageExport::vectorBackgroundFromManyThreads() {
    // Every thread plays the same sheets over the same vector background at the same time.
    ReportFixture f({{"A1", "0001", 60}});
    f.report->setBackgroundPicture(formPicture());
    QVERIFY(f.report->generate());
    const ReportPrinter& pr = *f.report->printer();
    const int pages = pr.pageCount();
    // The reference pictures are made on this thread before the others start.
    QList<QImage> expected;
    for (int page = 1; page <= pages; ++page) {
        PageImageOptions one;
        one.page = page;
        one.resolution = 150;
        expected << renderPageImage(pr, one);
    }
    // The workers count mismatches instead of using QVERIFY, which would merely return from the
    // lambda. The total is checked after all have been joined.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3 * pages; ++i) {
                PageImageOptions one;
                // The offset t starts the threads on different pages, and 3 * pages rounds take
                // each through all pages three times. With 9 pages, thread 2 begins at page 3 and
                // comes to page 1 after page 9.
                one.page = 1 + (i + t) % pages;
                one.resolution = 150;
                if (renderPageImage(pr, one) != expected[one.page - 1])
                    ++wrong;
                if (i % 5 == 0 && renderSheet(pr, one.page, 96).isNull())
                    ++wrong;
                if (i % 7 == 0) {
                    // The vector path, as a printer or PDF gets it.
                    QImage direct(816, 1056, QImage::Format_RGB32);
                    QPainter p(&direct);
                    drawSheet(p, pr, one.page, QRectF(0, 0, 816, 1056));
                    p.end();
                    if (!isBlue(direct.pixel(38 + 150, 38 + 50)))
                        ++wrong;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    QCOMPARE(wrong.load(), 0);
    // The margin is 37.8 * 150 / 96 = 59 whole pixels at 150 dpi, so this looks at (159, 109),
    // inside the block. It makes sure the reference itself has the background.
    QVERIFY(isBlue(expected[0].pixel(QPoint(int(37.8 * 150 / 96) + 100, int(37.8 * 150 / 96) + 50))));
}

void TestPageExport::backgroundDrawnOncePerTarget() {
    ReportFixture f({{"A1", "0001", 20}});
    f.report->setBackgroundPicture(formPicture());
    QVERIFY(f.report->generate());
    const SheetBackground& bg = f.report->printer()->background();
    const QTransform at96;
    // The layer's size has to match the scale: 816 * 200 / 96 = 1700 and 1056 * 200 / 96 = 2200.
    const QTransform at200 = QTransform::fromScale(200 / 96.0, 200 / 96.0);
    const QImage a = bg.layer(QSize(816, 1056), QImage::Format_RGB888, at96, 1);
    // The same target gives the same image, not a new drawing of it.
    QCOMPARE(bg.layer(QSize(816, 1056), QImage::Format_RGB888, at96, 1).cacheKey(), a.cacheKey());
    // Another resolution or orientation is a target of its own.
    const QImage b = bg.layer(QSize(1700, 2200), QImage::Format_RGB888, at200, 1);
    const QImage c = bg.layer(QSize(1056, 816), QImage::Format_RGB888, at96, 1);
    QVERIFY(b.cacheKey() != a.cacheKey() && c.cacheKey() != a.cacheKey());
    QVERIFY(isBlue(a.pixel(38 + 150, 38 + 50)));
    QVERIFY(isBlue(b.pixel(int(37.8 * 200 / 96) + 300, int(37.8 * 200 / 96) + 100)));
    // Painting a page over the layer leaves the layer as it was.
    PageImageOptions one;
    renderPageImage(*f.report->printer(), one);
    // The copy in a still holds the first pixels, since QImage separates shared data on writing. A
    // page painted into the kept layer would therefore show as a difference.
    QCOMPARE(bg.layer(QSize(816, 1056), QImage::Format_RGB888, at96, 1), a);
}

void TestPageExport::faxPicturesAreOneBit() {
    ReportFixture f({{"A1", "0001", 3}});
    f.report->setBackgroundPicture(formPicture());
    QVERIFY(f.report->generate());
    PageImageOptions fax;
    fax.resolution = 200;
    fax.monochrome = true;
    const QImage img = renderPageImage(*f.report->printer(), fax);
    QCOMPARE(img.format(), QImage::Format_Mono);
    QCOMPARE(img.size(), QSize(1700, 2200));
    // The blue block is dark enough to be black; the paper is white.
    const int margin = int(37.8 * 200 / 96);
    QCOMPARE(qGray(img.pixel(5, 5)), 255);
    // Pure blue has a grey value of 255 * 5 / 32 = 39, well on the dark side.
    QCOMPARE(qGray(img.pixel(margin + 300, margin + 100)), 0);
}

QTEST_MAIN(TestPageExport)
#include "tst_pageexport.moc"
