#include "ReportFixture.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrintOut.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportProgressWindow.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// A red block at (100, 20) of the detail band, 50 x 20 px: on the page it starts at the
// margins (37.8 px) plus the band's place.
ReportLabel* addMarker(ReportFixture& f) {
    ReportLabel* m = f.label(f.detail, QString(), 100, 20);
    m->setBounds(100, 20, 50, 20);
    m->setTransparent(false);
    m->setColor(clRed);
    return m;
}

bool isRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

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
    void previewPagesAndZooms();
    void progressWindowCancelStopsGeneration();
};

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
    o.shiftXTenths = shift ? 100 : 0;
    o.shiftYTenths = shift ? 100 : 0;
    const QImage img = renderPageImage(*f.report->printer(), o);
    QCOMPARE(img.format(), QImage::Format_RGB888);
    // Detail band top: margin 37.8 + page header 40 + group header 100 = 177.8 px at 96 dpi.
    const double s = dpi / 96.0;
    const double marginShift = shift ? 37.8 : 0.0;
    const QRectF block((37.8 + 100 - marginShift) * s, (177.8 + 20 - marginShift) * s, 50 * s, 20 * s);
    const QPoint inside = block.center().toPoint();
    QVERIFY2(isRed(img.pixel(inside)), qPrintable(QString::number(img.pixel(inside), 16)));
    QVERIFY(isRed(img.pixel(QPointF(block.left() + 2, block.top() + 2).toPoint())));
    QVERIFY(isRed(img.pixel(QPointF(block.right() - 2, block.bottom() - 2).toPoint())));
    QVERIFY(!isRed(img.pixel(QPointF(block.left() - 3, block.center().y()).toPoint())));
    QVERIFY(!isRed(img.pixel(QPointF(block.right() + 3, block.center().y()).toPoint())));
    QVERIFY(!isRed(img.pixel(QPointF(block.center().x(), block.top() - 3).toPoint())));
}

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
    QCOMPARE(f.report->printer()->pageCount(), 1);
    QCOMPARE(f.report->printer()->logicalPageCount(), 2);

    PageImageOptions o;
    o.shiftXTenths = o.shiftYTenths = 100;
    o.page = 1;
    const QImage upper = renderPageImage(*f.report->printer(), o);
    o.page = 2;
    const QImage lower = renderPageImage(*f.report->printer(), o);
    QCOMPARE(upper.size(), QSize(816, 528 - 38));
    QCOMPARE(lower.size(), QSize(816, 528));
    // Upper page: first row's block 100 px right of the cut margin, at 177.8 + 20 - 37.8 = 160.
    QVERIFY(isRed(upper.pixel(125, 170)));
    // Lower page: it starts at the fold with its page header (40) and repeated group header (100).
    QVERIFY(isRed(lower.pixel(125, 40 + 100 + 30)));
}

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
    const QString text = QString::fromLatin1(pdf);
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 3);
    // The background is embedded once for all pages.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))), 1);

    // Nothing to print is an error, not an empty file.
    ReportFixture empty({});
    empty.report->setPrintIfEmpty(false);
    QVERIFY(empty.report->generate());
    QVERIFY(!ReportPrintOut::writePdf(*empty.report->printer(), dir.filePath("empty.pdf"), {}, &error));
    QVERIFY(!error.isEmpty());
}

void TestReportOutput::previewPagesAndZooms() {
    ReportFixture f({{"A1", "0001", 20}});
    ReportPreview preview;
    preview.resize(600, 500);
    preview.show();
    preview.setPrinter(f.report->printer());
    QCOMPARE(preview.pageNumber(), 0);
    QSignalSpy available(&preview, &ReportPreview::pageAvailable);
    QVERIFY(f.report->generate());
    QCOMPARE(available.size(), 3);
    QCOMPARE(available.at(0).at(0).toInt(), 1);
    QCOMPARE(available.at(2).at(0).toInt(), 3);
    QCOMPARE(preview.pageNumber(), 1);

    preview.setPageNumber(99);
    QCOMPARE(preview.pageNumber(), 3);
    preview.setPageNumber(0);
    QCOMPARE(preview.pageNumber(), 1);

    QSignalSpy zoomed(&preview, &ReportPreview::zoomChanged);
    preview.setZoom(50);
    QCOMPARE(preview.shownImage().size(), QSize(408, 528));
    preview.setZoom(50);
    QCOMPARE(zoomed.size(), 1); // no signal without a change

    preview.zoomToFit();
    const QSize fit = preview.shownImage().size();
    QVERIFY(fit.height() <= preview.viewport()->height());
    QVERIFY(fit.height() > preview.viewport()->height() - 40);
    preview.zoomToWidth();
    const QSize wide = preview.shownImage().size();
    QVERIFY(wide.width() <= preview.viewport()->width());
    QVERIFY(wide.width() > preview.viewport()->width() - 60);
    QVERIFY(preview.zoom() > 0);

    preview.setPrinter(nullptr);
    QCOMPARE(preview.pageNumber(), 0);
    QVERIFY(preview.shownImage().isNull());
}

void TestReportOutput::progressWindowCancelStopsGeneration() {
    ReportFixture f({{"A1", "0001", 40}});
    ReportProgressWindow window(f.report->printer());
    window.show();
    GenerateOptions options;
    options.progress = [&](int sheets) {
        window.setProgress(sheets);
        if (sheets == 1)
            QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
    };
    QVERIFY(!f.report->generate(options));
    QVERIFY(f.report->printer()->cancelled());
    QCOMPARE(f.report->printer()->pageCount(), 1);
    QVERIFY(!window.cancelButton()->isEnabled());

    // Run through the window without a click: it finishes.
    QVERIFY(ReportProgressWindow::generate(*f.report));
    QCOMPARE(f.report->printer()->pageCount(), 6);
}

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
