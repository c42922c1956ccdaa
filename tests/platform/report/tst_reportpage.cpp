/*
 * Checks the page setup of a report without generating anything: default measures, named paper
 * sizes, conversion between units, and properties set by name. Lengths are stored in tenths of a
 * millimetre, and the other units are worked out from that. The last test goes through the
 * string-based property interface, where a bad name or value must raise an exception and not be
 * ignored.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportText.h"

#include <QtTest>

using namespace platform;

class TestReportPage : public QObject {
    Q_OBJECT
private slots:
    void defaultPageIsLetterWithTenMillimetreMargins();
    void paperSizes_data();
    void paperSizes();
    void valuesInUnits_data();
    void valuesInUnits();
    void propertiesByName();
};

void TestReportPage::defaultPageIsLetterWithTenMillimetreMargins() {
    const ReportPage page;
    QList<int> values;
    // Read by plain index, so the order of the values is pinned as well: 1 is the length and 3 the
    // width. 100 stands for 10 mm.
    for (int i = 0; i < 7; ++i)
        values << page.value(i);
    QCOMPARE(values, (QList<int>{100, 2794, 100, 2159, 100, 100, 0}));
    QCOMPARE(page.paperSize(), PaperSize::Letter);
    // 2159 / 254 * 96 = 816 and 2794 / 254 * 96 = 1056.
    QCOMPARE(page.paperPixels(), QSizeF(816, 1056));
    // Seven values, so 7 is the first index that must be refused.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, page.value(7));

    const QStringList names = PaperSizes::names();
    // The position in this list is the number used for a paper size, so an inserted or moved name
    // would change what stored numbers mean.
    QCOMPARE(names.size(), 28);
    QCOMPARE(names.first(), QStringLiteral("Default"));
    QCOMPARE(names[9], QStringLiteral("A4"));
    QCOMPARE(names[16], QStringLiteral("qr10X14"));
    QCOMPARE(names.last(), QStringLiteral("Custom"));
    QCOMPARE(PaperSizes::unitNames(), (QStringList{"MM", "Inches", "Pixels", "Characters", "Native"}));
}

void TestReportPage::paperSizes_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("length");
    QTest::newRow("A4") << int(PaperSize::A4) << false << 2100 << 2970;
    QTest::newRow("A4 landscape") << int(PaperSize::A4) << true << 2970 << 2100;
    QTest::newRow("Legal") << int(PaperSize::Legal) << false << 2159 << 3556;
    QTest::newRow("Env10") << int(PaperSize::Env10) << false << 1048 << 2413;
    // A new page is Letter, so choosing Custom must leave 2159 x 2794 in place.
    QTest::newRow("Custom keeps the values") << int(PaperSize::Custom) << false << 2159 << 2794;
}

void TestReportPage::paperSizes() {
    QFETCH(int, size);
    QFETCH(bool, landscape);
    QFETCH(int, width);
    QFETCH(int, length);
    ReportPage page;
    // The orientation is set first, so setPaperSize() has to take it into account: A4 then gives
    // 2970 x 2100 instead of 2100 x 2970.
    page.setOrientation(landscape ? Orientation::Landscape : Orientation::Portrait);
    page.setPaperSize(PaperSize(size));
    QCOMPARE(page.value(PageValue::Width), width);
    QCOMPARE(page.value(PageValue::Length), length);
    // A change of paper leaves the margins alone.
    QCOMPARE(page.value(PageValue::LeftMargin), 100);
}

void TestReportPage::valuesInUnits_data() {
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("width");
    // All rows describe the same Letter page: 2794 is 279.4 mm, 2794 / 254 = 11 inches, and 11 *
    // 96 = 1056 pixels.
    QTest::newRow("MM") << int(ReportUnits::MM) << 279.4 << 215.9;
    QTest::newRow("Inches") << int(ReportUnits::Inches) << 11.0 << 8.5;
    QTest::newRow("Pixels") << int(ReportUnits::Pixels) << 1056.0 << 816.0;
    QTest::newRow("Native") << int(ReportUnits::Native) << 2794.0 << 2159.0;
}

void TestReportPage::valuesInUnits() {
    QFETCH(int, units);
    QFETCH(double, length);
    QFETCH(double, width);
    ReportPage page;
    page.setUnits(ReportUnits(units));
    QCOMPARE(page.valueInUnits(PageValue::Length), length);
    QCOMPARE(page.valueInUnits(PageValue::Width), width);
}

void TestReportPage::propertiesByName() {
    Component owner;
    auto* report = new Report(&owner);
    report->setPropertyValue("PaperSize", int(PaperSize::A5));
    // Setting the size by name must also update the measures: A5 is 148 mm wide.
    QCOMPARE(report->page().width(), 1480);
    // There are 28 sizes numbered from 0, so 28 is one past the last.
    QVERIFY_THROWS_EXCEPTION(PropertyError, report->setPropertyValue("PaperSize", 28));
    QVERIFY_THROWS_EXCEPTION(PropertyError, report->setPropertyValue("NoSuchThing", 1));

    auto* label = new ReportLabel(&owner);
    label->setPropertyValue("Caption", QStringLiteral("公司名稱"));
    label->setPropertyValue("Left", 73);
    label->setPropertyValue("Alignment", 2);
    QCOMPARE(label->caption(), QStringLiteral("公司名稱"));
    QCOMPARE(label->left(), 73);
    // The property takes the plain number 2, and the typed getter must return the matching
    // enumerator.
    QCOMPARE(label->alignment(), TextAlignment::Center);
    QCOMPARE(label->propertyType("OnPrint"), QStringLiteral("TReportTextPrintEvent"));
    QVERIFY(label->inheritsFrom("TReportControl"));
}

QTEST_MAIN(TestReportPage)
#include "tst_reportpage.moc"
