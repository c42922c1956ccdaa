// Page pictures of a layout as files: names, sizes, margins, half pages, rotation, and the runs
// that must write nothing.
#include "LayoutFixture.h"

#include "report/VRConvPicF.h"

#include "platform/components/Button.h"
#include "platform/components/MessageDialog.h"
#include "platform/report/ReportPrinter.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// About 37.8 pixels. It stays a double so that rounding happens once, when isDark picks the pixel.
constexpr double Margin = 100 / 254.0 * 96; // 10 mm at 96 dpi

// Rounds to the nearest pixel and calls it dark below a quarter of the lightness range. The point
// has to lie inside the picture, since pixelColor answers an outside point with an invalid colour.
bool isDark(const QImage& img, double x, double y) {
    const QColor c = img.pixelColor(int(std::lround(x)), int(std::lround(y)));
    return c.lightness() < 64;
}

// Sorted by name, so with equally long page numbers the first and last entries are the first and
// last pages.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

// Checks the picture files a TfrmTestFmt layout writes in mode 0, which gives BMP files without a
// converter library being installed. A test generates the report, sets the layout's resolution,
// margin or memory fields, then calls ExportPages for the run or RenderPage for one page, and
// looks at the files in m_out. The fixture draws a dark box whose left edge, BoxLeft(page),
// depends on the page, so sampling a few pixels tells which page is in a picture and how far it
// was shifted, scaled or turned.
class tst_LayoutPictures : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutInstallation> m_install;
    // New for each data row, so counts of files and checks for an empty folder are not disturbed
    // by earlier rows.
    std::unique_ptr<QTemporaryDir> m_out;

    // Has neither number nor extension: ExportPages makes "page1.bmp" of it, RenderPage
    // "page.bmp".
    QString prefix() const { return m_out->filePath(QStringLiteral("page")); }

private slots:
    void init() {
        m_install = std::make_unique<LayoutInstallation>();
        m_out = std::make_unique<QTemporaryDir>();
    }
    void cleanup() {
        m_out.reset();
        m_install.reset();
    }

    void exportNamesPagesByDigitsOfTheCount_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The width of the number follows the page count: 12 pages give 01 to 12, 9 pages give 1
        // to 9.
        QTest::newRow("12 pages: two digits") << 12 << "page01.bmp"
                                              << "page12.bmp";
        QTest::newRow("9 pages: one digit") << 9 << "page1.bmp"
                                            << "page9.bmp";
    }
    void exportNamesPagesByDigitsOfTheCount() {
        QFETCH(int, pages);
        QFETCH(QString, first);
        QFETCH(QString, last);
        TfrmTestFmt layout(nullptr, pages);
        QVERIFY(layout.GenerateReport());
        QCOMPARE(layout.PageCounter(), pages);
        QVERIFY(layout.ExportPages(prefix(), 0));

        const QStringList files = filesIn(m_out->path());
        QCOMPARE(files.size(), pages);
        QCOMPARE(files.first(), first);
        QCOMPARE(files.last(), last);
        for (int i = 1; i <= pages; ++i) {
            const QString name = QStringLiteral("page%1.bmp").arg(i, pages > 9 ? 2 : 1, 10, QLatin1Char('0'));
            QImage img(m_out->filePath(name), "BMP");
            QVERIFY2(!img.isNull(), qPrintable(name));
            QCOMPARE(img.size(), QSize(816, 1056)); // Letter at 96 dpi
            // The middle of the box's height: 37.8 + 16 = 53.8, so pixel row 54 is sampled.
            const double y = Margin + 10 + 6;
            // Each page shows its own row's box and no other.
            QVERIFY2(isDark(img, Margin + TfrmTestFmt::BoxLeft(i) + 6, y), qPrintable(name));
            QVERIFY(!isDark(img, Margin + TfrmTestFmt::BoxLeft(i + 1) + 6, y));
            QVERIFY(!isDark(img, Margin + TfrmTestFmt::BoxLeft(i - 1) + 6, y));
        }
    }

    // The pictures of a whole run, made many at a time, are those of the pages made one by one.
    void exportedPagesAreThoseRenderedOneByOne() {
        // Enough pages for the run to have many in work together, where a mix-up between them
        // would show.
        constexpr int pages = 40;
        TfrmTestFmt layout(nullptr, pages);
        QVERIFY(layout.GenerateReport());
        // The margin cut is switched on so that it, too, is compared between the two ways of
        // making a page.
        layout.NoMarginX = false;
        layout.NoMarginY = false;
        QVERIFY(layout.ExportPages(prefix(), 0));
        QCOMPARE(filesIn(m_out->path()).size(), pages);
        // A folder of its own keeps the single pictures out of the exported set.
        QTemporaryDir single;
        for (int page = 1; page <= pages; ++page) {
            // Set anew for each page because RenderPage replaces it with the written name;
            // otherwise the extension would be part of the next request.
            QString name = single.filePath(QStringLiteral("one"));
            QVERIFY(layout.RenderPage(name, 0, page, false));
            QFile one(name);
            QFile exported(m_out->filePath(QStringLiteral("page%1.bmp").arg(page, 2, 10, QLatin1Char('0'))));
            QVERIFY(one.open(QIODevice::ReadOnly));
            QVERIFY(exported.open(QIODevice::ReadOnly));
            // Compares whole files byte for byte, headers included; QVERIFY2 names the page that
            // differs.
            QVERIFY2(one.readAll() == exported.readAll(), qPrintable(QStringLiteral("page %1").arg(page)));
        }
    }

    void marginShiftsMoveThePictureLeftAndUp() {
        TfrmTestFmt layout(nullptr, 1);
        QVERIFY(layout.GenerateReport());
        // The flags read the other way round from what one may expect: false takes the margin off,
        // true leaves the page where it is.
        layout.NoMarginX = false;
        layout.NoMarginY = false;
        QString name = prefix();
        QVERIFY(layout.RenderPage(name, 0, 1, false));
        QCOMPARE(name, prefix() + QStringLiteral(".bmp"));
        const QImage img(name, "BMP");
        // The shift moves the drawing only; the picture keeps the full page size.
        QCOMPARE(img.size(), QSize(816, 1056));
        // 38 pixels off both margins: the box now starts near the edges.
        QVERIFY(isDark(img, Margin - 38 + TfrmTestFmt::BoxLeft(1) + 6, Margin - 38 + 16));
        // This point is 4 pixels past the box's unshifted centre both ways, so it would be dark
        // had the picture not moved.
        QVERIFY(!isDark(img, Margin + TfrmTestFmt::BoxLeft(1) + 10, Margin + 20));
    }

    void resolutionScalesThePicture_data() {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<QSize>("size");
        // Letter is 8.5 x 11 inches: 8.5 * 200 = 1700 and 11 * 200 = 2200.
        QTest::newRow("200 dpi") << 200 << QSize(1700, 2200);
        // At 96 dpi the same sheet is 816 x 1056.
        QTest::newRow("below 1 counts as 96") << 0 << QSize(816, 1056);
    }
    void resolutionScalesThePicture() {
        QFETCH(int, resolution);
        QFETCH(QSize, size);
        TfrmTestFmt layout(nullptr, 1);
        QVERIFY(layout.GenerateReport());
        // Set after GenerateReport: the resolution is applied when a page is drawn, so the report
        // needs no new run.
        layout.Resolution = resolution;
        QString name = prefix();
        QVERIFY(layout.RenderPage(name, 0, 1, false));
        QCOMPARE(QImage(name, "BMP").size(), size);
    }

    void halfPagesAreTheHalvesOfTheirSheet_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("margins"); // shifted by the margins
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("boxY"); // where the page's box shows in the picture
        // Page 3 is the upper half of sheet 2 (printed from the top margin), page 4 its lower half
        // (printed from the middle of the sheet).
        QTest::newRow("page 3") << 3 << false << 528 << Margin + 16;
        // The lower half starts at the middle of the sheet with no margin above it, so the box
        // centre is 16 pixels down instead of 37.8 + 16.
        QTest::newRow("page 4") << 4 << false << 528 << 16.0;
        // Half of 1056 is 528, and the 38 pixels of top margin come off: 490. The box moves up by
        // the same amount, to 16.
        QTest::newRow("page 3 less the top margin") << 3 << true << 490 << 16.0;
        // The lower half has no top margin to lose, so its height and the box's vertical place
        // match the unshifted row.
        QTest::newRow("page 4 keeps the lower half") << 4 << true << 528 << 16.0;
    }
    void halfPagesAreTheHalvesOfTheirSheet() {
        QFETCH(int, page);
        QFETCH(bool, margins);
        QFETCH(int, height);
        QFETCH(double, boxY);
        TfrmTestFmt layout(nullptr, 4, platform::PageStyle::HalfPage);
        QVERIFY(layout.GenerateReport());
        QCOMPARE(layout.PageCounter(), 4);
        // Four report pages lie on two printed sheets, so page numbers and sheet numbers differ
        // here.
        QCOMPARE(layout.QuickRep1->printer()->pageCount(), 2);
        layout.NoMarginX = !margins;
        layout.NoMarginY = !margins;
        QString name = prefix();
        QVERIFY(layout.RenderPage(name, 0, page, false));
        const QImage img(name, "BMP");
        QCOMPARE(img.size(), QSize(816, height));
        // The left margin comes off both halves, unlike the top one: 37.8 - 38 + 6 = 5.8 from the
        // box's left offset.
        const double x = (margins ? Margin - 38 : Margin) + 6;
        QVERIFY(isDark(img, x + TfrmTestFmt::BoxLeft(page), boxY));
        // The other half's page is not in the picture.
        const int other = page == 3 ? 4 : 3;
        // A step of 4 rows is finer than the box is high, so the other page's box cannot slip
        // between two samples.
        for (int y = 0; y < img.height(); y += 4)
            QVERIFY(!isDark(img, x + TfrmTestFmt::BoxLeft(other), y));
    }

    void wideLandscapePicturesTurnAboveTheLimit_data() {
        QTest::addColumn<int>("widthTenths");
        QTest::addColumn<bool>("rotate");
        QTest::addColumn<QSize>("size");
        // 200 dpi: 2164 tenths of a millimetre are 1704 pixels, 2163 are 1703.
        QTest::newRow("1704 wide, turned") << 2164 << true << QSize(1181, 1704);
        // One pixel narrower is not turned although turning was asked for, which fixes the limit
        // between 1703 and 1704.
        QTest::newRow("1703 wide, kept") << 2163 << true << QSize(1703, 1181);
        QTest::newRow("1704 wide, not asked") << 2164 << false << QSize(1704, 1181);
    }
    void wideLandscapePicturesTurnAboveTheLimit() {
        QFETCH(int, widthTenths);
        QFETCH(bool, rotate);
        QFETCH(QSize, size);
        TfrmTestFmt layout(nullptr, 1);
        layout.Detail->setHeight(300);
        // Page values are tenths of a millimetre. They are set before GenerateReport because the
        // report is laid out for this paper.
        layout.QuickRep1->page().setValue(platform::PageValue::Width, widthTenths);
        layout.QuickRep1->page().setValue(platform::PageValue::Length, 1500);
        QVERIFY(layout.GenerateReport());
        layout.Resolution = 200;
        QString name = prefix();
        QVERIFY(layout.RenderPage(name, 0, 1, rotate));
        const QImage img(name, "BMP");
        QCOMPARE(img.size(), size);

        // The box's centre, unturned, at 200 dpi; turned clockwise (c, r) goes to (h - 1 - r, c).
        const double scale = 200.0 / 96;
        const double c = (Margin + TfrmTestFmt::BoxLeft(1) + 6) * scale;
        // 53.8 * 200 / 96 = 112.1. In the turned picture that row becomes column 1181 - 1 - 112.1,
        // about 1068.
        const double r = (Margin + 16) * scale;
        // Only the expected size of a turned picture is taller than wide.
        if (size.width() < size.height()) {
            QVERIFY(isDark(img, 1181 - 1 - r, c));
            // The unturned place must be light, so a picture that merely has the new size does not
            // pass.
            QVERIFY(!isDark(img, c, r));
        } else {
            QVERIFY(isDark(img, c, r));
        }
    }

    void aPageBeyondTheReportWritesNothing_data() {
        QTest::addColumn<int>("page");
        // Valid pages are 1 to 3, so 4 and 0 are the nearest numbers outside on either side.
        QTest::newRow("after the last") << 4;
        QTest::newRow("page 0") << 0;
    }
    void aPageBeyondTheReportWritesNothing() {
        QFETCH(int, page);
        TfrmTestFmt layout(nullptr, 3);
        QVERIFY(layout.GenerateReport());
        QString name = prefix();
        QVERIFY(!layout.RenderPage(name, 0, page, false));
        QVERIFY(filesIn(m_out->path()).isEmpty());
    }

    void aPageThatCannotBeMadeIsAnError_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<qint64>("budget"); // megabytes
        QTest::addColumn<bool>("made");
        // A page is 5100 x 6600 pixels, about 101 million bytes at 3 bytes a pixel. That is far
        // above the 1 MB budget, so the budget limits how many pages are in work and does not
        // refuse a single one.
        QTest::newRow("600 dpi, one page at a time") << 600 << qint64(1) << true;
        // 42500 x 55000 pixels, over 2.3 billion in one page, which must be refused.
        QTest::newRow("5000 dpi") << 5000 << qint64(512) << false;
        QTest::newRow("20000 dpi") << 20000 << qint64(512) << false;
    }
    void aPageThatCannotBeMadeIsAnError() {
        QFETCH(int, dpi);
        QFETCH(qint64, budget);
        QFETCH(bool, made);
        QStringList messages;
        platform::setMessageDialogResponder([&messages](const platform::MessageDialogRequest& r) {
            messages << r.text;
            return int(platform::mrOk);
        });
        TfrmTestFmt layout(nullptr, 2);
        QVERIFY(layout.GenerateReport());
        layout.Resolution = dpi;
        // The field counts bytes; 512 becomes 536870912.
        layout.ExportMemoryBudget = budget * 1024 * 1024;
        TExportRun run;
        const bool result = layout.ExportPages(prefix(), 0, &run);
        // Taken away right after the export, before the checks that can leave the function,
        // because the responder refers to the local messages list.
        platform::setMessageDialogResponder({});
        QCOMPARE(result, made);
        if (made) {
            QCOMPARE(filesIn(m_out->path()),
                     (QStringList{QStringLiteral("page1.bmp"), QStringLiteral("page2.bmp")}));
            // QImageReader gets the size from the file's header without loading a picture of some
            // 100 MB. 2159 / 254 * 600 = 5100.
            QCOMPARE(QImageReader(run.files.last()).size().width(), int(std::lround(2159 / 254.0 * dpi)));
            QVERIFY(messages.isEmpty());
        } else {
            // Said, and no picture at all, not an empty one counted as a page.
            QVERIFY(filesIn(m_out->path()).isEmpty());
            QVERIFY(run.files.isEmpty());
            // Two pages were asked for, but the export stops at the first failure, so there is one
            // message.
            QCOMPARE(messages.size(), 1);
            QVERIFY2(
                messages.first().contains(QStringLiteral("cannot be made into a picture at %1 dpi").arg(dpi)),
                qPrintable(messages.first()));
        }
    }

    void anExportOfNoPagesIsFalse() {
        TfrmTestFmt notGenerated(nullptr, 3);
        // Without GenerateReport there are no pages, whatever number the layout was built with.
        QVERIFY(!notGenerated.ExportPages(prefix(), 0));

        TfrmTestFmt empty(nullptr, 0);
        // Makes a report without rows come out with no page, so generating succeeds and still
        // leaves nothing to export.
        empty.QuickRep1->setPrintIfEmpty(false);
        QVERIFY(empty.GenerateReport());
        QCOMPARE(empty.PageCounter(), 0);
        TExportRun run;
        QVERIFY(!empty.ExportPages(prefix(), 0, &run));
        QVERIFY(run.files.isEmpty());
        QVERIFY(filesIn(m_out->path()).isEmpty());
    }

    void anExportThatCannotWriteStopsAndLeavesNothing() {
        TfrmTestFmt layout(nullptr, 3);
        QVERIFY(layout.GenerateReport());
        // The export does not create missing folders, so the first page already cannot be written.
        const QString missing = m_out->filePath(QStringLiteral("no-such-folder/page"));
        TExportRun run;
        QVERIFY(!layout.ExportPages(missing, 0, &run));
        QVERIFY(run.files.isEmpty());
        QVERIFY(filesIn(m_out->path()).isEmpty());
        // The layout is disabled during an export, and the failing way out has to enable it again
        // as well.
        QVERIFY(layout.enabled());
    }

    void cancelListsOrRemovesTheFinishedPages_data() {
        QTest::addColumn<bool>("allOrNothing");
        QTest::newRow("finished pages listed") << false;
        QTest::newRow("all or nothing") << true;
    }
    void cancelListsOrRemovesTheFinishedPages() {
        QFETCH(bool, allOrNothing);
        TfrmTestFmt layout(nullptr, 5);
        QVERIFY(layout.GenerateReport());
        bool windowSeen = false;
        bool layoutDisabled = false;
        // Runs at the first pause after page 1, as a user's click on Cancel would.
        QTimer::singleShot(0, &layout, [&] {
            // The progress window is a component of the layout and is looked up by name, as the
            // test has no other hold on it.
            auto* window = qobject_cast<TfrmVRConvPic*>(layout.findComponent(QStringLiteral("frmVRConvPic")));
            windowSeen = window && window->isVisible();
            layoutDisabled = !layout.enabled();
            if (window)
                window->btnCancel->click();
        });
        TExportRun run;
        run.allOrNothing = allOrNothing;
        // The timer fires inside this call, when the export lets events run. The locals the lambda
        // refers to are therefore still alive.
        const bool result = layout.ExportPages(prefix(), 0, &run);
        QVERIFY(windowSeen);
        QVERIFY(layoutDisabled);
        // The flag stays set after the export has returned, so a caller can tell a cancelled run
        // from a full one even when the result is true.
        QVERIFY(layout.Cancelled);
        QVERIFY(layout.enabled());
        // The progress window must be gone by the time the export returns, not merely hidden.
        QVERIFY(!layout.findComponent(QStringLiteral("frmVRConvPic")));
        if (allOrNothing) {
            // The one finished page was deleted again, so the run counts as failed and lists no
            // file.
            QVERIFY(!result);
            QVERIFY(run.files.isEmpty());
            QVERIFY(filesIn(m_out->path()).isEmpty());
        } else {
            QVERIFY(result); // the last page written succeeded
            // Entries are full paths, and five pages need only one digit.
            QCOMPARE(run.files, QStringList{prefix() + QStringLiteral("1.bmp")});
            QCOMPARE(filesIn(m_out->path()), QStringList{QStringLiteral("page1.bmp")});
        }
    }
};

QTEST_MAIN(tst_LayoutPictures)
#include "tst_layoutpictures.moc"
