/*
 * Builds small reports with ReportFixture and checks what comes out of them: page images, PDF
 * files, print jobs, the preview and the progress window. Tests of finished output shape the
 * report first, call generate() to fill the report's printer, and then hand that printer to the
 * renderer or writer. The preview and the progress window are attached before generate() instead,
 * because they follow it while it runs. PDFs are read back as raw bytes or through the command
 * line tools pdfinfo and pdftotext, so both must be installed. Expected places are worked out in
 * pixels at 96 dpi and scaled from there.
 */
#include "ReportFixture.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportProgressWindow.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace platform;

namespace {

// A red block at (100, 20) of the detail band, 50 x 20 px: on the page it starts at the
// margins (37.8 px) plus the band's place.
ReportLabel* addMarker(ReportFixture& f) {
    ReportLabel* m = f.label(f.detail, QString(), 100, 20);
    m->setBounds(100, 20, 50, 20);
    // The colour fills the block only when the label is opaque; a transparent one would leave
    // paper under the sampled pixels.
    m->setTransparent(false);
    m->setColor(clRed);
    return m;
}

// Wide limits instead of an exact match, so that slight blending or rounding does not fail a test.
// White paper is still refused, because its green and blue are 255.
bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Runs a command line tool and returns what it printed. A failure comes back as text too, so the
// caller's comparison or pattern fails and the test log shows the reason. waitForFinished()
// returns false both after 30 seconds and when the tool could not be started; the exit code is
// looked at only after it succeeded.
QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(tool, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The page-number footers ("P1", "P2", ...) of a PDF, page by page, as a reader shows them.
QStringList pdfPageFooters(const QString& path) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Without a page count the text from pdfinfo becomes the single entry, which puts the tool's
    // error message into the failed comparison.
    if (!pages.hasMatch())
        return {info};
    QStringList out;
    // The word boundaries keep a P followed by digits inside a longer word from passing as a
    // footer.
    const QRegularExpression footer(QStringLiteral("\\bP(\\d+)\\b"));
    // Passing the same number as first and last page makes pdftotext extract one page at a time,
    // so the list follows the order of the pages in the file, repeated copies included.
    for (int i = 1; i <= pages.captured(1).toInt(); ++i) {
        const QString text = runTool(QStringLiteral("pdftotext"),
                                     {"-f", QString::number(i), "-l", QString::number(i), path, "-"});
        // A page with no footer adds an empty string, not nothing, so the list stays as long as
        // the document.
        out << footer.match(text).captured(0);
    }
    return out;
}

// A picture in every detail row, a colour ramp with a transparent edge; covered, a second one
// with an opaque label over part of it, so a picture drawn out of its order would show.
void addPictures(ReportFixture& f, bool stretch, bool covered) {
    // The factors keep the colours within a byte: red ends at 2 * 119 = 238, green at 4 * 59 =
    // 236, and blue falls from 255 to 17. Nearly every position has its own colour, so a shifted
    // or wrongly scaled picture shows up in a comparison. The ten clear columns on the left give
    // the picture an alpha channel.
    QImage ramp(120, 60, QImage::Format_ARGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.setPixel(x, y, qRgba(2 * x, 4 * y, 255 - 2 * x, x < 10 ? 0 : 255));
    // The second picture spans 400 to 480, so the label placed at 450 below covers its right part.
    for (const int left : covered ? QList<int>{150, 400} : QList<int>{150}) {
        auto* picture = new ReportImage(&f.owner);
        picture->setBand(f.detail);
        picture->setBounds(left, 10, 80, 40);
        // The ramp is 120 x 60 and the control 80 x 40: stretching shrinks the picture to two
        // thirds, while without it the picture is larger than its control and gets clipped.
        picture->setStretch(stretch);
        picture->setPicture(ramp);
    }
    if (covered) {
        // Made after the pictures, so it belongs on top of them.
        ReportLabel* over = f.label(f.detail, QStringLiteral("OVER"), 450, 30);
        over->setTransparent(false);
        over->setColor(clYellow);
    }
}

// The dot does not match a line break, so the capture ends with the "Page size" line. If pdfinfo
// fails there is no match and the result is empty, which no expected size equals.
QString pdfPageSize(const QString& path) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    return QRegularExpression(QStringLiteral("Page size:\\s+(.*)")).match(info).captured(1).trimmed();
}

} // namespace

// Qt Test finds the tests through the private slots. A slot ending in _data fills the table for
// the slot of the same name, which then runs once per row; the column names must match those given
// to QFETCH.
class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    void renderedMarkerAtExpectedPixel_data();
    void renderedMarkerAtExpectedPixel();
    void pageImageSize_data();
    void pageImageSize();
    void halfPageImagesShowUpperAndLowerHalf();
    void pageBeyondCountGivesNoImage();
    void pdfHasOnePagePerSheet();
    void picturesBesideMetafileRenderAsInIt_data();
    void picturesBesideMetafileRenderAsInIt();
    void pdfEmbedsAPictureOnce();
    void printOptionsReachTheOutput_data();
    void printOptionsReachTheOutput();
    void printSetupKeepsEveryChoice();
    void previewPagesAndZooms();
    void progressWindowCancelStopsGeneration();
};

// Two resolutions show that positions scale, and the cut margins show that the shift is applied in
// paper units and not in pixels of the image.
void TestReportOutput::renderedMarkerAtExpectedPixel_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("shift");
    QTest::newRow("96 dpi whole page") << 96 << false;
    QTest::newRow("200 dpi whole page") << 200 << false;
    QTest::newRow("96 dpi margins cut") << 96 << true;
    QTest::newRow("200 dpi margins cut") << 200 << true;
}

void TestReportOutput::renderedMarkerAtExpectedPixel() {
    QFETCH(int, dpi);
    QFETCH(bool, shift);
    ReportFixture f({{"A1", "0001", 1}});
    addMarker(f);
    QVERIFY(f.report->generate());

    PageImageOptions o;
    o.page = 1;
    o.resolution = dpi;
    // The shift is in tenths of a millimetre: 100 is 10 mm, the 37.8 px margin at 96 dpi, so the
    // cut image begins where the margins end.
    o.shiftXTenths = shift ? 100 : 0;
    o.shiftYTenths = shift ? 100 : 0;
    const QImage img = renderPageImage(*f.report->printer(), o);
    QCOMPARE(img.format(), QImage::Format_RGB888);
    // Detail band top: margin 37.8 + page header 40 + group header 100 = 177.8 px at 96 dpi.
    const double s = dpi / 96.0;
    const double marginShift = shift ? 37.8 : 0.0;
    // The place is summed up at 96 dpi and scaled last. Uncut, the block starts at (137.8, 197.8)
    // for 96 dpi and at about (287.1, 412.1) for 200 dpi; with the margins cut it starts at (100,
    // 160) for 96 dpi.
    const QRectF block((37.8 + 100 - marginShift) * s, (177.8 + 20 - marginShift) * s, 50 * s, 20 * s);
    const QPoint inside = block.center().toPoint();
    QVERIFY2(isRed(img.pixel(inside)), qPrintable(QString::number(img.pixel(inside), 16)));
    // Two pixels inside the corners must be red and three pixels outside the edges must not be.
    // That pins both place and size, yet leaves room for rounding at the border.
    QVERIFY(isRed(img.pixel(QPointF(block.left() + 2, block.top() + 2).toPoint())));
    QVERIFY(isRed(img.pixel(QPointF(block.right() - 2, block.bottom() - 2).toPoint())));
    QVERIFY(!isRed(img.pixel(QPointF(block.left() - 3, block.center().y()).toPoint())));
    QVERIFY(!isRed(img.pixel(QPointF(block.right() + 3, block.center().y()).toPoint())));
    QVERIFY(!isRed(img.pixel(QPointF(block.center().x(), block.top() - 3).toPoint())));
}

// Paper is given in tenths of a millimetre, 254 to the inch, so 2159 at 200 dpi gives 2159 / 254 *
// 200 = 1700 px.
void TestReportOutput::pageImageSize_data() {
    QTest::addColumn<int>("paperWidth");
    QTest::addColumn<int>("paperLength");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("rotate");
    QTest::addColumn<QSize>("size");
    QTest::newRow("Letter 96") << 2159 << 2794 << 96 << false << QSize(816, 1056);
    QTest::newRow("Letter 200") << 2159 << 2794 << 200 << false << QSize(1700, 2200);
    QTest::newRow("resolution below 1 is 96") << 2159 << 2794 << 0 << false << QSize(816, 1056);
    QTest::newRow("landscape turned") << 2794 << 2159 << 200 << true << QSize(1700, 2200);
    QTest::newRow("landscape kept without rotate") << 2794 << 2159 << 200 << false << QSize(2200, 1700);
    // These two rows fix the limit for turning: 2164 is 1703.9 px and rounds to 1704, which is
    // turned, while 2163 is 1703.1 px and stays as it is. The height of 1000 gives 787 px in both.
    QTest::newRow("1704 wide is turned") << 2164 << 1000 << 200 << true << QSize(787, 1704);
    QTest::newRow("1703 wide is not") << 2163 << 1000 << 200 << true << QSize(1703, 787);
}

void TestReportOutput::pageImageSize() {
    QFETCH(int, paperWidth);
    QFETCH(int, paperLength);
    QFETCH(int, dpi);
    QFETCH(bool, rotate);
    QFETCH(QSize, size);
    ReportFixture f({{"A1", "0001", 1}});
    // The paper has to be set before generate(), since the printer takes its size from the
    // report's page during the run; the comparison below makes sure it did.
    f.report->page().setValue(PageValue::Width, paperWidth);
    f.report->page().setValue(PageValue::Length, paperLength);
    QVERIFY(f.report->generate());
    QCOMPARE(f.report->printer()->paperWidth(), paperWidth);
    PageImageOptions o;
    o.resolution = dpi;
    o.rotate = rotate;
    QCOMPARE(renderPageImage(*f.report->printer(), o).size(), size);
}

void TestReportOutput::halfPageImagesShowUpperAndLowerHalf() {
    ReportFixture f({{"A1", "0001", 4}});
    f.report->setPageStyle(PageStyle::HalfPage);
    f.report->setPageStartBand(f.group);
    f.detail->setHeight(120); // three rows per half page
    ReportLabel* marker = addMarker(f);
    marker->setColor(clRed);
    QVERIFY(f.report->generate());
    // Four rows at three to a half need two half pages, and both fit on one sheet. Physical and
    // logical counts therefore differ, and page numbers for images are the logical ones.
    QCOMPARE(f.report->printer()->pageCount(), 1);
    QCOMPARE(f.report->printer()->logicalPageCount(), 2);

    PageImageOptions o;
    o.shiftXTenths = o.shiftYTenths = 100;
    o.page = 1;
    const QImage upper = renderPageImage(*f.report->printer(), o);
    o.page = 2;
    const QImage lower = renderPageImage(*f.report->printer(), o);
    // Half of the 1056 px sheet is 528. The vertical shift takes 37.8 px, rounded to 38, off the
    // upper half only, because the lower one begins at the fold and has no top margin to cut. The
    // horizontal shift moves the content but leaves the width at 816.
    QCOMPARE(upper.size(), QSize(816, 528 - 38));
    QCOMPARE(lower.size(), QSize(816, 528));
    // Upper page: first row's block 100 px right of the cut margin, at 177.8 + 20 - 37.8 = 160.
    QVERIFY(isRed(upper.pixel(125, 170)));
    // Lower page: it starts at the fold with its page header (40) and repeated group header (100).
    QVERIFY(isRed(lower.pixel(125, 40 + 100 + 30)));
}

// Page numbers start at 1, so both 0 and the number after the last page must give a null image and
// not a blank sheet. renderSheet() keeps the same rule for sheets.
void TestReportOutput::pageBeyondCountGivesNoImage() {
    ReportFixture f({{"A1", "0001", 1}});
    QVERIFY(f.report->generate());
    PageImageOptions o;
    o.page = 2;
    QVERIFY(renderPageImage(*f.report->printer(), o).isNull());
    o.page = 0;
    QVERIFY(renderPageImage(*f.report->printer(), o).isNull());
    QVERIFY(renderSheet(*f.report->printer(), 2, 96).isNull());
}

void TestReportOutput::pdfHasOnePagePerSheet() {
    ReportFixture f({{"A1", "0001", 20}});
    // A format without alpha, so the PDF needs no separate mask image and the count of one below
    // holds.
    QImage bg(300, 150, QImage::Format_RGB32);
    bg.fill(QColor(200, 220, 240));
    f.report->setBackgroundImage(bg, QSize(1000, 500));
    QVERIFY(f.report->generate());
    QCOMPARE(f.report->printer()->pageCount(), 3);

    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QString error;
    QVERIFY2(ReportPrintOut::writePdf(*f.report->printer(), path, "Title", &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // Latin-1 turns each byte into one character, so the pattern can run over the binary streams
    // without a decoding error.
    const QString text = QString::fromLatin1(pdf);
    // The lookahead leaves out "/Type /Pages", the node of the page tree, which would otherwise be
    // counted as a page.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 3);
    // The background is embedded once for all pages.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))), 1);
    // Texts stand where they stand on the sheet: the page header at the 10 mm margins (28.35 pt).
    const QString words = runTool(QStringLiteral("pdftotext"), {"-bbox", "-f", "2", "-l", "2", path, "-"});
    const QRegularExpressionMatch header =
        QRegularExpression(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>HEADER<")).match(words);
    QVERIFY2(header.hasMatch(), qPrintable(words));
    QVERIFY2(qAbs(header.captured(1).toDouble() - 28.35) < 1.0, qPrintable(header.captured(0)));
    // The vertical limit is wider, because yMin is the top of the word's box and depends on the
    // font's metrics as well as on the label's place.
    QVERIFY2(qAbs(header.captured(2).toDouble() - 28.35) < 4.0, qPrintable(header.captured(0)));

    // Nothing to print is an error, not an empty file.
    ReportFixture empty({});
    empty.report->setPrintIfEmpty(false);
    // generate() itself succeeds here with no pages; the error is raised when the output is
    // written.
    QVERIFY(empty.report->generate());
    QVERIFY(!ReportPrintOut::writePdf(*empty.report->printer(), dir.filePath("empty.pdf"), {}, &error));
    QVERIFY(!error.isEmpty());
}

void TestReportOutput::picturesBesideMetafileRenderAsInIt_data() {
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("halfPage");
    QTest::newRow("stretched, 96 dpi") << true << 96 << false;
    QTest::newRow("stretched, 300 dpi") << true << 300 << false;
    QTest::newRow("clipped, 150 dpi") << false << 150 << false;
    QTest::newRow("stretched, half pages") << true << 96 << true;
}

// Pictures kept once beside the metafiles render as the same pictures recorded in each page.
void TestReportOutput::picturesBesideMetafileRenderAsInIt() {
    QFETCH(bool, stretch);
    QFETCH(int, dpi);
    QFETCH(bool, halfPage);
    QList<QList<QImage>> rendered;
    // The run with 0 comes first and is the reference: rendered[0] has the pictures recorded in
    // the pages, rendered[1] has them kept beside. Each run gets a fresh fixture, so no picture or
    // page is carried over.
    for (const int maxImages : {0, ReportPrinter::kDefaultMaxImages}) {
        ReportFixture f({{"A1", "0001", 7}, {"A1", "0002", 3}});
        addPictures(f, stretch, true);
        if (halfPage)
            f.report->setPageStyle(PageStyle::HalfPage);
        // The limit must be in place before generate(), since pictures are stored while the pages
        // are being recorded.
        f.report->printer()->setMaxImages(maxImages);
        QVERIFY(f.report->generate());
        QList<QImage> pages;
        // Logical pages are counted, so in half-page style both halves of a sheet are compared.
        for (int page = 1; page <= f.report->printer()->logicalPageCount(); ++page) {
            PageImageOptions o;
            o.page = page;
            o.resolution = dpi;
            pages << renderPageImage(*f.report->printer(), o);
        }
        // A picture shared between pages is tested only if there is more than one page.
        QVERIFY(pages.size() >= 2);
        rendered << pages;
    }
    QCOMPARE(rendered[1].size(), rendered[0].size());
    for (int i = 0; i < rendered[0].size(); ++i) {
        // QImage compares pixel by pixel with no tolerance, so even a picture placed one pixel
        // off, or drawn over the label, fails here.
        QVERIFY2(rendered[1][i] == rendered[0][i], qPrintable(QStringLiteral("page %1 differs").arg(i + 1)));
    }
    // The picture is there at all: a pixel of the ramp in the first row's picture.
    const double scale = dpi / 96.0;
    const QPoint inside(int((37.8 + 150 + 30) * scale), int((37.8 + 40 + 100 + 10 + 5) * scale));
    QVERIFY(qBlue(rendered[0][0].pixel(inside)) > 100);
}

void TestReportOutput::pdfEmbedsAPictureOnce() {
    ReportFixture f({{"A1", "0001", 20}});
    addPictures(f, true, false);
    QVERIFY(f.report->generate());
    // Twenty pictures on at least three sheets: embedding per row or per page would both give a
    // higher count than the one expected below.
    QVERIFY(f.report->printer()->pageCount() >= 3);
    QTemporaryDir dir;
    const QString path = dir.filePath("report.pdf");
    QString error;
    QVERIFY2(ReportPrintOut::writePdf(*f.report->printer(), path, "Title", &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The ramp and its alpha mask, once for the document rather than once for every row.
    QCOMPARE(file.readAll().count("/Subtype /Image"), 2);
}

// A range end of 0 means no limit: 0 to 0 prints everything and 2 to 0 prints from page 2 onwards.
// An end past the last page is cut back, so 3 to 9 of three pages gives just P3.
void TestReportOutput::printOptionsReachTheOutput_data() {
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QString>("size");
    const QString letter = QStringLiteral("612 x 792 pts (letter)");
    QTest::newRow("every page once") << 1 << true << 0 << 0 << "" << QStringList{"P1", "P2", "P3"} << letter;
    // Collated copies repeat the whole run, uncollated ones repeat each sheet before the next; the
    // footers tell the two apart.
    QTest::newRow("two copies collated")
        << 2 << true << 0 << 0 << "" << QStringList{"P1", "P2", "P3", "P1", "P2", "P3"} << letter;
    QTest::newRow("two copies sheet by sheet")
        << 2 << false << 0 << 0 << "" << QStringList{"P1", "P1", "P2", "P2", "P3", "P3"} << letter;
    QTest::newRow("range") << 1 << true << 2 << 3 << "" << QStringList{"P2", "P3"} << letter;
    QTest::newRow("from a page to the end") << 1 << true << 2 << 0 << "" << QStringList{"P2", "P3"} << letter;
    QTest::newRow("range beyond the end") << 1 << true << 3 << 9 << "" << QStringList{"P3"} << letter;
    QTest::newRow("one page three times")
        << 3 << false << 2 << 2 << "" << QStringList{"P2", "P2", "P2"} << letter;
    QTest::newRow("A4 paper") << 1 << true << 1 << 1 << "A4" << QStringList{"P1"}
                              << QStringLiteral("595 x 842 pts (A4)");
}

void TestReportOutput::printOptionsReachTheOutput() {
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, paper);
    QFETCH(QStringList, pages);
    QFETCH(QString, size);
    ReportFixture f({{"A1", "0001", 20}});
    QVERIFY(f.report->generate());
    QCOMPARE(f.report->printer()->pageCount(), 3);

    QTemporaryDir dir;
    PrintOptions o;
    // With a file name set, the job goes to a PDF file, so the test needs no real printer and can
    // read the result back.
    o.outputFileName = dir.filePath("printed.pdf"); // the print dialog's PDF printer
    o.copies = copies;
    o.collate = collate;
    o.fromPage = from;
    o.toPage = to;
    // In the other rows the page size stays unset, and the output is expected to keep the report's
    // own Letter paper.
    if (paper == QLatin1String("A4"))
        o.pageSize = QPageSize(QPageSize::A4);
    f.report->printer()->setPrintOptions(o);

    QString error;
    QVERIFY2(ReportPrintOut::printToSystem(*f.report, &error), qPrintable(error));
    QCOMPARE(pdfPageFooters(o.outputFileName), pages);
    QCOMPARE(pdfPageSize(o.outputFileName), size);

    // A PDF written from the report takes the same choices.
    const QString pdf = dir.filePath("export.pdf");
    QVERIFY2(ReportPrintOut::writePdf(*f.report->printer(), pdf, "Title", &error), qPrintable(error));
    QCOMPARE(pdfPageFooters(pdf), pages);
    QCOMPARE(pdfPageSize(pdf), size);
}

void TestReportOutput::printSetupKeepsEveryChoice() {
    // Forty rows give enough sheets for the range 2 to 4 to lie inside the report.
    ReportFixture f({{"A1", "0001", 40}});
    QVERIFY(f.report->generate());
    QTemporaryDir dir;
    PrintOptions before;
    before.outputFileName = dir.filePath("setup.pdf");
    before.copies = 3;
    before.collate = false;
    before.fromPage = 2;
    before.toPage = 4;
    before.pageSize = QPageSize(QPageSize::A4);
    f.report->printer()->setPrintOptions(before);

    // The dialog opens with the kept choices; the user changes the copies and confirms.
    int shownCopies = 0;
    // printSetup() blocks in the dialog's own event loop, so the click-through has to be queued
    // beforehand; the timer fires once that loop runs and the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QSpinBox* copies = nullptr;
        // QPrintDialog has no accessor for its copies box, so the box is looked up by its object
        // name.
        for (QSpinBox* box : dialog->findChildren<QSpinBox*>()) {
            if (box->objectName() == QLatin1String("copies"))
                copies = box;
        }
        QVERIFY(copies);
        shownCopies = copies->value();
        copies->setValue(2);
        dialog->accept();
    });
    QVERIFY(ReportPrintOut::printSetup(*f.report));
    QCOMPARE(shownCopies, 3);
    // Only the copies were changed in the dialog, so the other choices must come back as they were
    // set, including those the user never touched.
    PrintOptions expected = before;
    expected.copies = 2;
    const PrintOptions kept = f.report->printer()->printOptions();
    QCOMPARE(kept.outputFileName, expected.outputFileName);
    QCOMPARE(kept.copies, 2);
    QCOMPARE(kept.collate, false);
    QCOMPARE(kept.fromPage, 2);
    QCOMPARE(kept.toPage, 4);
    QCOMPARE(kept.pageSize.id(), QPageSize::A4);

    // Printing then honours them: pages 2 to 4, each twice.
    QString error;
    QVERIFY2(ReportPrintOut::printToSystem(*f.report, &error), qPrintable(error));
    QCOMPARE(pdfPageFooters(before.outputFileName), (QStringList{"P2", "P2", "P3", "P3", "P4", "P4"}));

    // Cancelling the dialog keeps what was there.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    // A cancelled dialog returns false, and the copies stay at the 2 confirmed before.
    QVERIFY(!ReportPrintOut::printSetup(*f.report));
    QCOMPARE(f.report->printer()->printOptions().copies, 2);
}

void TestReportOutput::previewPagesAndZooms() {
    ReportFixture f({{"A1", "0001", 20}});
    // Declared after the fixture and so destroyed before it: the preview never outlives the
    // printer it points to.
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    // Attached while the printer is still empty, which is why the page number is 0. The preview
    // then learns of the sheets through generate() as they are finished.
    preview.setPrinter(f.report->printer());
    QCOMPARE(preview.pageNumber(), 0);
    QSignalSpy available(&preview, &ReportPreview::pageAvailable);
    QVERIFY(f.report->generate());
    QCOMPARE(available.size(), 3);
    // The first index picks the emission, the second its argument: the sheet number, counted from
    // 1.
    QCOMPARE(available.at(0).at(0).toInt(), 1);
    QCOMPARE(available.at(2).at(0).toInt(), 3);
    // The first sheet is shown and stays shown while later ones arrive.
    QCOMPARE(preview.pageNumber(), 1);

    // Numbers out of range are moved to the nearest page, 99 to 3 and 0 to 1, and not refused.
    preview.setPageNumber(99);
    QCOMPARE(preview.pageNumber(), 3);
    preview.setPageNumber(0);
    QCOMPARE(preview.pageNumber(), 1);

    QSignalSpy zoomed(&preview, &ReportPreview::zoomChanged);
    preview.setZoom(50);
    // Half of the Letter page's 816 x 1056 px at 96 dpi.
    QCOMPARE(preview.shownImage().size(), QSize(408, 528));
    preview.setZoom(50);
    QCOMPARE(zoomed.size(), 1); // no signal without a change

    preview.zoomToFit();
    const QSize fit = preview.shownImage().size();
    // The viewport is wider in proportion than the page, so the height decides the fit. The lower
    // limit makes sure the page fills the view apart from a small border.
    QVERIFY(fit.height() <= preview.viewport()->height());
    QVERIFY(fit.height() > preview.viewport()->height() - 40);
    preview.zoomToWidth();
    const QSize wide = preview.shownImage().size();
    QVERIFY(wide.width() <= preview.viewport()->width());
    QVERIFY(wide.width() > preview.viewport()->width() - 60);
    QVERIFY(preview.zoom() > 0);

    // Detaching must drop both the page number and the image, so nothing of the old printer
    // remains on view.
    preview.setPrinter(nullptr);
    QCOMPARE(preview.pageNumber(), 0);
    QVERIFY(preview.shownImage().isNull());
}

void TestReportOutput::progressWindowCancelStopsGeneration() {
    ReportFixture f({{"A1", "0001", 40}});
    ReportProgressWindow window(f.report->printer());
    window.show();
    GenerateOptions options;
    // Called during generate() with the number of sheets done so far. The click therefore arrives
    // in the middle of the run, and the callback may refer to the local window because it is not
    // used after generate() returns.
    options.progress = [&](int sheets) {
        window.setProgress(sheets);
        if (sheets == 1)
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    };
    // A cancelled run returns false but keeps the one sheet already finished. The button is
    // disabled so that it cannot be pressed again.
    QVERIFY(!f.report->generate(options));
    QVERIFY(f.report->printer()->cancelled());
    QCOMPARE(f.report->printer()->pageCount(), 1);
    QVERIFY(!window.cancelButton()->isEnabled());

    // Run through the window without a click: it finishes.
    QVERIFY(ReportProgressWindow::generate(*f.report));
    QCOMPARE(f.report->printer()->pageCount(), 6);
}

// Starts a QApplication, which the widgets and dialogs used here need. The moc file is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
