// The mold order painted once, straight onto the device, against the pages kept for a preview:
// the same pixels at 100 dpi, the same PDF sheets, print counts only for a finished print, and no
// file left by a print that did not finish.
#include "Zeze02LayoutFixture.h"

#include "tests/support/PdfInfo.h"
#include "tests/support/PdfWords.h"

#include "platform/report/PageRenderer.h"
#include "platform/report/PipelinedSheets.h"
#include "platform/report/PrintOptions.h"
#include "platform/report/Report.h"
#include "platform/report/ReportImage.h"
#include "platform/report/SheetSink.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Orders by their stage counts, numbered T0001, T0002, ...
void addOrders(Zeze02LayoutInstallation& inst, const QList<int>& stages) {
    for (int i = 0; i < stages.size(); ++i) {
        Zeze02Order o;
        o.number = QStringLiteral("T%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        o.stages = stages[i];
        inst.addOrder(o);
    }
}

// Where the pixels of two sheets first differ; empty when they are the same.
QString firstDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format())
        return QStringLiteral("size %1x%2 against %3x%4")
            .arg(a.width())
            .arg(a.height())
            .arg(b.width())
            .arg(b.height());
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel %1,%2").arg(x).arg(y);
        }
    }
    return {};
}

} // namespace

class TestZeze02Painting : public QObject {
    Q_OBJECT
private slots:
    void paintedOnceAsKeptPagesShowThem_data();
    void paintedOnceAsKeptPagesShowThem();
    void aPdfPrintHasTheSheetsOfTheKeptPages_data();
    void aPdfPrintHasTheSheetsOfTheKeptPages();
    void aCancelledPrintLeavesNoFileAndCountsNothing();
    void aForwardOnlyPrintLetsGoOfFinishedVouchers();
};

void TestZeze02Painting::paintedOnceAsKeptPagesShowThem_data() {
    QTest::addColumn<QList<int>>("stages");
    QTest::addColumn<bool>("signature");
    QTest::addColumn<bool>("pipelined");
    QTest::newRow("one voucher, one stage") << QList<int>{1} << false << false;
    QTest::newRow("an odd number of voucher pages") << QList<int>{3, 1, 0} << false << false;
    QTest::newRow("many pages, orders without stages") << QList<int>{5, 0, 2, 4, 1} << false << false;
    QTest::newRow("with a signature picture") << QList<int>{2, 1} << true << false;
    // Laid out here and painted on the device's own thread, as a print is.
    QTest::newRow("pipelined, many pages") << QList<int>{5, 0, 2, 4, 1, 3, 3} << false << true;
    QTest::newRow("pipelined, with a signature picture") << QList<int>{2, 1, 4} << true << true;
}

void TestZeze02Painting::paintedOnceAsKeptPagesShowThem() {
    QFETCH(QList<int>, stages);
    QFETCH(bool, signature);
    QFETCH(bool, pipelined);
    Zeze02LayoutInstallation inst;
    addOrders(inst, stages);
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    const auto sign = [&](TfrmZeze02Fmt& l) {
        if (signature)
            l.SignPic1->setPicture(picture);
    };

    auto kept = inst.layout();
    sign(*kept);
    QVERIFY(kept->GenerateReport());
    const platform::ReportPrinter& printer = *kept->QuickRep1->printer();
    QVERIFY(printer.pagesKept());

    auto direct = inst.layout();
    sign(*direct);
    QList<QImage> painted;
    platform::ImageSheets sheets(*direct->QuickRep1->printer(), 100, QImage::Format_RGB32,
                                 [&painted](int, QImage image) { painted << image; });
    const QImage like(1, 1, QImage::Format_RGB32);
    platform::PipelinedSheets pipeline(sheets, like, &direct->QuickRep1->printer()->background(), 2);
    platform::GenerateOptions options;
    options.sink = pipelined ? static_cast<platform::SheetSink*>(&pipeline) : &sheets;
    QVERIFY(direct->QuickRep1->generate(options));
    pipeline.finish({});
    QVERIFY(!direct->QuickRep1->printer()->pagesKept());

    QCOMPARE(painted.size(), printer.pageCount());
    QCOMPARE(direct->QuickRep1->printer()->pageCount(), printer.pageCount());
    QCOMPARE(direct->QuickRep1->printer()->logicalPageCount(), printer.logicalPageCount());
    for (int s = 1; s <= printer.pageCount(); ++s) {
        const QImage fromKept = platform::renderSheet(printer, s, 100);
        QVERIFY2(
            firstDifference(painted[s - 1], fromKept).isEmpty(),
            qPrintable(QStringLiteral("sheet %1: %2").arg(s).arg(firstDifference(painted[s - 1], fromKept))));
    }
    // The page counts of the vouchers are those of the kept run.
    QCOMPARE(direct->PageCounter(), kept->PageCounter());
    QCOMPARE(direct->SendList(), kept->SendList());
}

void TestZeze02Painting::aPdfPrintHasTheSheetsOfTheKeptPages_data() {
    QTest::addColumn<QList<int>>("stages");
    QTest::addColumn<int>("sheets");
    QTest::newRow("one page") << QList<int>{1} << 1;
    QTest::newRow("five voucher pages") << QList<int>{5, 1, 2} << 3;
    QTest::newRow("six voucher pages") << QList<int>{3, 7} << 3;
}

void TestZeze02Painting::aPdfPrintHasTheSheetsOfTheKeptPages() {
    QFETCH(QList<int>, stages);
    QFETCH(int, sheets);
    Zeze02LayoutInstallation inst;
    addOrders(inst, stages);
    QTemporaryDir dir;
    const auto print = [&](const QString& name, bool keep) {
        auto l = inst.layout();
        platform::PrintOptions options;
        options.outputFileName = dir.filePath(name);
        l->QuickRep1->printer()->setPrintOptions(options);
        l->OutputMode = 1;
        const bool printed = l->PrintReport(keep);
        return std::pair{printed, l->QuickRep1->printer()->pagesKept()};
    };
    QCOMPARE(print(QStringLiteral("direct.pdf"), false), (std::pair{true, false}));
    QCOMPARE(print(QStringLiteral("kept.pdf"), true), (std::pair{true, true}));
    QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("direct.pdf"))), sheets);
    QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("kept.pdf"))), sheets);
    // Painted on the device's own thread as they were laid out, the sheets have every text where
    // the kept pages have it.
    const QStringList direct = pdfWordBoxes(dir.filePath(QStringLiteral("direct.pdf")));
    QVERIFY(direct.size() > 20 * sheets);
    QCOMPARE(direct, pdfWordBoxes(dir.filePath(QStringLiteral("kept.pdf"))));
    // Printed twice, every voucher counts twice.
    for (int i = 0; i < stages.size(); ++i)
        QCOMPARE(
            inst.count(QStringLiteral("TA025"), QStringLiteral("T%1").arg(i + 1, 4, 10, QLatin1Char('0'))),
            2);
}

void TestZeze02Painting::aCancelledPrintLeavesNoFileAndCountsNothing() {
    Zeze02LayoutInstallation inst;
    addOrders(inst, {3, 3, 3, 3});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    auto l = inst.layout();
    platform::PrintOptions options;
    options.outputFileName = pdf;
    l->QuickRep1->printer()->setPrintOptions(options);
    l->OutputMode = 1;
    // Cancelled from the progress as the third sheet is done: the device was open and had pages.
    QObject::connect(l->QuickRep1->printer(), &platform::ReportPrinter::pageAdded, l->QuickRep1->printer(),
                     [&l](int sheet) {
                         if (sheet == 3)
                             l->QuickRep1->printer()->cancel();
                     });
    QVERIFY(!l->PrintReport());
    QVERIFY(l->QuickRep1->printer()->cancelled());
    QVERIFY(!QFile::exists(pdf));
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(inst.count(QStringLiteral("TA025"), QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0'))),
                 0);
}

QTEST_MAIN(TestZeze02Painting)
// A print that only goes forward gets its rows a few at a time and holds, at each voucher, only
// that voucher's rows and those after it; its PDF is the one of a run that held every row.
void TestZeze02Painting::aForwardOnlyPrintLetsGoOfFinishedVouchers() {
    Zeze02LayoutInstallation inst;
    addOrders(inst, {3, 1, 2, 4});
    // Faxed to the customer: a run that keeps its pages lists them to send.
    inst.sendType->setItemIndex(1);
    inst.sendWay->setItemIndex(0);
    QTemporaryDir dir;
    QList<int> forwardCounts, allCounts;
    QStringList forwardSendList, allSendList;
    int allPages = 0;
    const auto print = [&](const QString& name, bool forward, QList<int>* held) {
        auto l = inst.layout(0, [forward](TfrmZeze02Fmt& layout) {
            layout.ClientDataSet1->setUniDirectional(forward);
            layout.ClientDataSet1->setPacketRecords(forward ? 2 : -1);
            layout.KeepSendList = !forward;
        });
        platform::PrintOptions options;
        options.outputFileName = dir.filePath(name);
        l->QuickRep1->printer()->setPrintOptions(options);
        l->OutputMode = 1;
        TfrmZeze02Fmt* layout = l.get();
        QObject::connect(l->QuickRep1->printer(), &platform::ReportPrinter::pageAdded,
                         l->QuickRep1->printer(),
                         [layout, held](int) { *held << layout->ClientDataSet1->firstHeldRecNo(); });
        QList<int>& counts = forward ? forwardCounts : allCounts;
        QObject::connect(l->QuickRep1->printer(), &platform::ReportPrinter::pageAdded,
                         l->QuickRep1->printer(),
                         [layout, &counts](int) { counts << int(layout->GroupRowCounts().size()); });
        const bool printed = l->PrintReport();
        (forward ? forwardSendList : allSendList) = l->SendList();
        if (!forward)
            allPages = l->PageCounter();
        return printed;
    };
    QList<int> forwardHeld, allHeld;
    QVERIFY(print(QStringLiteral("forward.pdf"), true, &forwardHeld));
    QVERIFY(print(QStringLiteral("all.pdf"), false, &allHeld));
    QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("forward.pdf"))),
             pdfPageCount(dir.filePath(QStringLiteral("all.pdf"))));
    // Ten rows of four vouchers: by the last sheet the rows of the first vouchers are gone.
    QStringList seen;
    for (int first : forwardHeld)
        seen << QString::number(first);
    QVERIFY2(!forwardHeld.isEmpty() && forwardHeld.last() > 4,
             qPrintable(QStringLiteral("first row held per sheet: ") + seen.join(QLatin1Char(' '))));
    QVERIFY(std::all_of(allHeld.cbegin(), allHeld.cend(), [](int first) { return first == 1; }));
    // The row counts of finished vouchers go with them; a print that lists no pages to send
    // prints the same pages.
    QVERIFY(std::all_of(forwardCounts.cbegin(), forwardCounts.cend(), [](int n) { return n == 1; }));
    QCOMPARE(allCounts.isEmpty() ? 0 : allCounts.last(), 4);
    QVERIFY(forwardSendList.isEmpty());
    QCOMPARE(allSendList.size(), 1);
    QCOMPARE(allSendList.first().count(QStringLiteral("$$MTMTA;TA024;")), allPages);
    QVERIFY(allPages > 4);
}

#include "tst_zeze02painting.moc"
