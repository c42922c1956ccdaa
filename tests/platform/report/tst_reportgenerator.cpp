/*
 * Generates small reports from made-up orders, replays the finished sheets through a recorder and
 * compares the recorded texts, images and pixel positions with what the layout rules give. The
 * fixture takes its orders as two key parts and a row count, and numbers the rows R1, R2 and so on
 * across all orders; "G:" marks a group header, "END" a group footer and "P" a page number. Tests
 * change bands, options or events before calling generate(), because a sheet shows the state at
 * the time of that run. Failures and cancelled runs are read from the report's printer, which
 * keeps the status and the error text.
 */
#include "PageRecorder.h"
#include "ReportFixture.h"

#include "platform/report/ReportImage.h"
#include "platform/report/ReportPrinter.h"

#include <QtTest>

using namespace platform;

namespace {

// Picks the row texts by their first letter, in the order they were recorded. A label added to the
// fixture that starts with R would be counted as a row.
QStringList detailRows(const SheetRecord& rec) {
    QStringList out;
    for (const QString& t : rec.textList()) {
        if (t.startsWith(u'R'))
            out << t;
    }
    return out;
}

// Both ends are included: 9 to 16 gives the eight texts R9 to R16. A start above the end gives an
// empty list.
QStringList rowRange(int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("R%1").arg(i);
    return out;
}

} // namespace

// The tests share no state: each builds its own fixture or report, so they can run singly and in
// any order.
class TestReportGenerator : public QObject {
    Q_OBJECT
private slots:
    void rowsFlowOntoNextPageWithGroupHeaders();
    void suppressedBandLeavesNoGap();
    void beforePrintChangesBandHeight();
    void halfPageVoucherPages_data();
    void halfPageVoucherPages();
    void detailEventSeesItsPage_data();
    void detailEventSeesItsPage();
    void codedTextPrintsItemText_data();
    void codedTextPrintsItemText();
    void printEventsReplaceTexts();
    void textsTooWideKeepTheirStart_data();
    void textsTooWideKeepTheirStart();
    void numbersPrintAsPlainDecimals_data();
    void numbersPrintAsPlainDecimals();
    void headerAndFooterOptions_data();
    void headerAndFooterOptions();
    void emptyDataSet_data();
    void emptyDataSet();
    void eventsRunInOrder();
    void cancelStopsGeneration();
    void unknownFieldFailsWithItsName();
    void boundFieldsFollowNewData();
    void backgroundIsTheSameImageOnEveryPage();
};

void TestReportGenerator::rowsFlowOntoNextPageWithGroupHeaders() {
    // Letter with 10 mm margins leaves 980.4 px; less header and footer (40 each) 900.4 px:
    // a group header (100) and eight detail rows (100 each) fill a page.
    ReportFixture f({{"A1", "0001", 20}, {"A1", "0002", 3}});
    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    QVERIFY(pr.finished());
    QCOMPARE(pr.pageCount(), 4);

    // Page 3 holds R17 to R20, the footer, the second header, then R21 and R22. These are 600 px
    // of rows and 200 px of headers plus the footer, so another 100 px row does not fit and mid(0,
    // 6) drops R23, which goes to page 4.
    const QList<QStringList> rows{rowRange(1, 8), rowRange(9, 16), rowRange(17, 23).mid(0, 6), {"R23"}};
    const QList<QStringList> groups{{"G:0001"}, {"G:0001"}, {"G:0001", "G:0002"}, {"G:0002"}};
    for (int s = 1; s <= 4; ++s) {
        const SheetRecord rec = recordSheet(pr, s);
        QCOMPARE(detailRows(rec), rows[s - 1]);
        QStringList heads;
        for (const QString& t : rec.textList()) {
            if (t.startsWith(QLatin1String("G:")))
                heads << t;
        }
        // Each page repeats the open group's header; page 3 also starts group 0002.
        QCOMPARE(heads, groups[s - 1]);
        // The page number printed in the page footer has to follow the sheet it stands on.
        QVERIFY(rec.find(QStringLiteral("P%1").arg(s)));
        // Group 0001 ends on page 3 and group 0002 on page 4; a page on which the group merely
        // breaks gets no group footer.
        QCOMPARE(rec.textList().count(QStringLiteral("END")), s == 3 || s == 4 ? 1 : 0);
    }
    // The repeated header sits above the first row of the page.
    const SheetRecord page2 = recordSheet(pr, 2);
    // y grows downwards, so the smaller value is the higher text.
    QVERIFY(page2.find("G:0001")->pos.y() < page2.find("R9")->pos.y());
}

void TestReportGenerator::suppressedBandLeavesNoGap() {
    ReportFixture f({{"A1", "0001", 4}});
    // The event runs while the data set stands on the row about to print, so the event can decide
    // by that row's own fields.
    f.detail->OnBeforePrint = BandBeforePrintEvent(
        [&](ReportBand*, bool& print) { print = f.dataSet->displayText("TB003") != QLatin1String("R2"); });
    QVERIFY(f.report->generate());
    const SheetRecord rec = recordSheet(*f.report->printer(), 1);
    QCOMPARE(detailRows(rec), (QStringList{"R1", "R3", "R4"}));
    // R3 takes the place R2 would have had: 100 px below R1, not 200.
    QCOMPARE(rec.find("R3")->pos.y() - rec.find("R1")->pos.y(), 100.0);
    QCOMPARE(rec.find("R4")->pos.y() - rec.find("R3")->pos.y(), 100.0);
}

void TestReportGenerator::beforePrintChangesBandHeight() {
    ReportFixture f({{"A1", "0001", 3}});
    // The height set in the event already counts for the row being printed. It stays on the band
    // afterwards, so the later rows have to set it back to 100.
    f.detail->OnBeforePrint = BandBeforePrintEvent(
        [&](ReportBand* band, bool&) { band->setHeight(f.dataSet->recNo() == 1 ? 160 : 100); });
    QVERIFY(f.report->generate());
    const SheetRecord rec = recordSheet(*f.report->printer(), 1);
    // R1 is 160 px high, which pushes R2 down by that much; R3 follows R2 at the usual 100.
    QCOMPARE(rec.find("R2")->pos.y() - rec.find("R1")->pos.y(), 160.0);
    QCOMPARE(rec.find("R3")->pos.y() - rec.find("R2")->pos.y(), 100.0);
}

namespace {

// The voucher page bands on the fixture: start band = the group header, detail, attach-detail
// band = the group footer ("END"), end band = its child ("SIGN"); no page header or footer.
void useVoucherPageBands(ReportFixture& f, int start, int detail, int attach, int endHeight) {
    // Detaching the two bands leaves the whole half page to the voucher bands.
    f.pageHeader->setReport(nullptr);
    f.pageFooter->setReport(nullptr);
    f.group->setHeight(start);
    f.detail->setHeight(detail);
    f.groupFooter->setHeight(attach);
    // The end band is a child of the group footer, so it belongs to the group's end in the band
    // structure while the half-page style places it on every logical page.
    auto* end = new ReportBand(&f.owner, BandType::Child, f.report);
    end->setHeight(endHeight);
    f.groupFooter->setChildBand(end);
    f.label(end, QStringLiteral("SIGN"));
    f.group->setReprintOnNewPage(false); // the page handling repeats the start band itself
    // The half-page style needs to know which band plays which part; the four calls that follow
    // name them.
    f.report->setPageStyle(PageStyle::HalfPage);
    f.report->setPageStartBand(f.group);
    f.report->setPageDetailBand(f.detail);
    f.report->setPageAttachDetailBand(f.groupFooter);
    f.report->setPageEndBand(end);
}

// The texts of one half of a sheet, by their baselines.
SheetRecord half(const SheetRecord& sheet, bool lower) {
    SheetRecord out;
    for (const TextHit& t : sheet.texts) {
        if ((t.pos.y() > 528.0) == lower)
            out.texts << t;
    }
    return out;
}

} // namespace

void TestReportGenerator::halfPageVoucherPages_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("attach");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("rowsPerPage");
    // The rows expected are as many as fit into the height of one row plus the attach band: (40 +
    // 90) / 40 gives 3, (32 + 32) / 32 gives 2 and (40 + 30) / 40 gives 1, each rounded down.
    QTest::newRow("voucher base") << 114 << 40 << 90 << 170 << 3;
    QTest::newRow("mold order") << 243 << 32 << 32 << 149 << 2;
    QTest::newRow("attach band lower than a row") << 114 << 40 << 30 << 170 << 1;
}

void TestReportGenerator::halfPageVoucherPages() {
    QFETCH(int, start);
    QFETCH(int, detail);
    QFETCH(int, attach);
    QFETCH(int, end);
    QFETCH(int, rowsPerPage);
    // The first order fills two pages and puts one row on a third; the second has one row.
    const int firstRows = 2 * rowsPerPage + 1;
    ReportFixture f({{"A1", "0001", firstRows}, {"A1", "0002", 1}});
    useVoucherPageBands(f, start, detail, attach, end);

    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    QVERIFY(pr.halfPage());
    // Four half pages, two to a sheet.
    QCOMPARE(pr.logicalPageCount(), 4);
    QCOMPARE(pr.pageCount(), 2);

    const QList<QStringList> rows{rowRange(1, rowsPerPage),
                                  rowRange(rowsPerPage + 1, 2 * rowsPerPage),
                                  {QStringLiteral("R%1").arg(firstRows)},
                                  {QStringLiteral("R%1").arg(firstRows + 1)}};
    const QStringList starts{"G:0001", "G:0001", "G:0001", "G:0002"};
    for (int page = 1; page <= 4; ++page) {
        // Logical pages 1 and 2 lie on sheet 1, pages 3 and 4 on sheet 2; the even ones are the
        // lower halves. Page 3 gives (3 + 1) / 2 = 2, and page 4 gives 5 / 2, also 2.
        const SheetRecord rec = half(recordSheet(pr, (page + 1) / 2), page % 2 == 0);
        QCOMPARE(detailRows(rec), rows[page - 1]);
        // Each logical page has its start band, its attach-detail band right below its last row
        // and its end band at one fixed place below the start band, however many rows it holds.
        const TextHit* head = rec.find(starts[page - 1]);
        const TextHit* attachText = rec.find("END");
        const TextHit* sign = rec.find("SIGN");
        QVERIFY(head && attachText && sign);
        // For the first row of the table this is 114 + 40 + 90 = 244 px, whether the page holds
        // three rows or one.
        QCOMPARE(sign->pos.y() - head->pos.y(), double(start + detail + attach));
        const TextHit* lastRow = rec.find(rows[page - 1].last());
        QCOMPARE(attachText->pos.y() - lastRow->pos.y(), double(detail - 5)); // row texts sit 5 px down
    }
    // The second order starts a page of its own: the upper half of sheet 2 holds the end of the
    // first order, the lower half the second.
    QVERIFY(half(recordSheet(pr, 2), false).find("G:0001"));
    QVERIFY(!half(recordSheet(pr, 2), false).find("G:0002"));
}

void TestReportGenerator::detailEventSeesItsPage_data() {
    QTest::addColumn<bool>("voucherPages");
    QTest::newRow("rows flowing over full pages") << false;
    QTest::newRow("voucher pages of three rows") << true;
}

// An event that asks for the current page must get the page its row will print on. A row that no
// longer fits therefore has to start the new page before its BeforePrint event runs; otherwise the
// first row of each further page would report the page before.
void TestReportGenerator::detailEventSeesItsPage() {
    QFETCH(bool, voucherPages);
    ReportFixture f({{"A1", "0001", 20}});
    if (voucherPages)
        useVoucherPageBands(f, 114, 40, 90, 170);
    // Raised at each page start, this is the page number a handler would see. The map keeps the
    // last value for a row, so a repeated event would overwrite the earlier one.
    int page = 0;
    QHash<QString, int> eventPage;
    f.report->OnStartPage = ReportNotifyEvent([&](Report*) { ++page; });
    f.detail->OnBeforePrint = BandBeforePrintEvent(
        [&](ReportBand*, bool&) { eventPage.insert(f.dataSet->displayText("TB003"), page); });
    QVERIFY(f.report->generate());

    ReportPrinter& pr = *f.report->printer();
    // Each of the twenty rows must have raised its event, or the lookup below would compare with a
    // default of 0.
    QCOMPARE(eventPage.size(), 20);
    // Twenty rows give 7 pages at three rows each and 3 pages at eight.
    QCOMPARE(pr.logicalPageCount(), voucherPages ? 7 : 3);
    for (int p = 1; p <= pr.logicalPageCount(); ++p) {
        const SheetRecord sheet = recordSheet(pr, voucherPages ? (p + 1) / 2 : p);
        const QStringList printed = detailRows(voucherPages ? half(sheet, p % 2 == 0) : sheet);
        // Without this an empty page would pass, as the loop below would have nothing to check.
        QVERIFY(!printed.isEmpty());
        for (const QString& row : printed)
            QVERIFY2(eventPage.value(row) == p, qPrintable(QStringLiteral("%1 printed on page %2, its event "
                                                                          "saw page %3")
                                                               .arg(row)
                                                               .arg(p)
                                                               .arg(eventPage.value(row))));
    }
}

void TestReportGenerator::codedTextPrintsItemText_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("printed");
    // Each item is a code, an equals sign and the text to print. The blank at the end of the third
    // item is deliberate: it has to survive into the print.
    const QStringList pay{"1=一次付清", "2=比率分攤", "3=分期付款 ", "4=數量分攤"};
    QTest::newRow("first item") << pay << "1"
                                << "一次付清";
    QTest::newRow("trailing blank kept") << pay << "3"
                                         << "分期付款 ";
    QTest::newRow("no match prints value") << pay << "7"
                                           << "7";
    QTest::newRow("no items prints value") << QStringList() << "A1-0001-1"
                                           << "A1-0001-1";
    // The longer code stands first, so a comparison by prefix would print "ten" for the value 1.
    QTest::newRow("code compared whole") << QStringList{"10=ten", "1=one"} << "1"
                                         << "one";
    // An item that starts with the equals sign has an empty code, and an empty field value selects
    // it.
    QTest::newRow("empty value matches empty code") << QStringList{"=none", "Y=yes"} << ""
                                                    << "none";
    QTest::newRow("a code listed twice prints its first item") << QStringList{"1=first", "1=second"} << "1"
                                                               << "first";
}

void TestReportGenerator::codedTextPrintsItemText() {
    QFETCH(QStringList, items);
    QFETCH(QString, value);
    QFETCH(QString, printed);

    Component owner;
    auto* ds = new ClientDataSet(&owner);
    // One field and one row, so the page holds the coded text once.
    ds->setData({{"TA009", FieldType::String}}, {{value}});
    auto* report = new Report(&owner);
    report->setDataSet(ds);
    auto* detail = new ReportBand(&owner, BandType::Detail, report);
    auto* coded = new ReportCodedText(&owner);
    coded->setBand(detail);
    coded->setDataSet(ds);
    coded->setDataField("TA009");
    coded->setItems(items);
    coded->setBounds(0, 0, 300, 20);
    // A marker that always prints, so an empty result is still a checked page.
    auto* marker = new ReportLabel(&owner);
    marker->setBand(detail);
    marker->setCaption("|");
    marker->setBounds(400, 0, 20, 20);
    // The marker is added to the band after the coded text and lies to its right, so its bar ends
    // the joined text: the value 7 gives "7|".
    QVERIFY(report->generate());
    // A line may arrive in several text items (one per font run), so compare the page's text.
    QCOMPARE(recordSheet(*report->printer(), 1).textList().join(QString()), printed + u'|');
}

void TestReportGenerator::printEventsReplaceTexts() {
    ReportFixture f({{"A1", "0001", 2}});
    // The text comes in as the field's value and leaves as what is printed. The data set still
    // stands on the row, so another field of it can be added.
    f.detailText->OnPrint = TextPrintEvent([&](ReportControl* sender, QString& text) {
        QCOMPARE(sender, static_cast<ReportControl*>(f.detailText));
        text = text + QStringLiteral("/") + f.dataSet->displayText("TB005");
    });
    ReportLabel* date = f.label(f.group, QStringLiteral("20040315"), 300);
    date->OnPrint = TextPrintEvent([](ReportControl*, QString& text) {
        // Cuts 20040315 into 2004, 03 and 15 and joins them with slashes.
        text = text.mid(0, 4) + u'/' + text.mid(4, 2) + u'/' + text.mid(6, 2);
    });
    QVERIFY(f.report->generate());
    const QStringList texts = recordSheet(*f.report->printer(), 1).textList();
    // The second part differs from row to row, which shows that the event ran once per row with
    // that row's data.
    QVERIFY2(texts.contains("R1/0.25") && texts.contains("R2/0.5"), qPrintable(texts.join(',')));
    QVERIFY(texts.contains("2004/03/15"));
    // A label without an event keeps its text beside those that have one.
    QVERIFY(texts.contains("G:0001"));
    QCOMPARE(date->caption(), QStringLiteral("20040315")); // the event changes the print, not the caption
}

// Alignment applies as long as the text fits. A text wider than its box starts at the box's left
// edge whatever the alignment, so that the leading digits of an amount are not lost.
void TestReportGenerator::textsTooWideKeepTheirStart_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("wordWrap");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("where"); // "left", "right" or "centre" of the box
    const int right = int(TextAlignment::RightJustify);
    const int centre = int(TextAlignment::Center);
    const int left = int(TextAlignment::LeftJustify);
    QTest::newRow("right aligned, fits") << right << false << 300 << "right";
    QTest::newRow("right aligned, too wide") << right << false << 40 << "left";
    QTest::newRow("right aligned and wrapped, too wide") << right << true << 40 << "left";
    QTest::newRow("right aligned and wrapped, fits") << right << true << 300 << "right";
    QTest::newRow("centred, too wide") << centre << false << 40 << "left";
    QTest::newRow("centred, fits") << centre << false << 300 << "centre";
    QTest::newRow("left aligned, too wide") << left << false << 40 << "left";
}

void TestReportGenerator::textsTooWideKeepTheirStart() {
    QFETCH(int, alignment);
    QFETCH(bool, wordWrap);
    QFETCH(int, width);
    QFETCH(QString, where);
    Component owner;
    auto* ds = new ClientDataSet(&owner);
    // Sixteen characters without a blank: far too wide for 40 px, and with no place for word wrap
    // to break them.
    ds->setData({{"TA015", FieldType::String}}, {{QStringLiteral("123456789012.345")}});
    auto* report = new Report(&owner);
    report->setDataSet(ds);
    auto* detail = new ReportBand(&owner, BandType::Detail, report);
    auto* amount = new ReportDBText(&owner);
    amount->setBand(detail);
    amount->setDataSet(ds);
    amount->setDataField("TA015");
    amount->setAlignment(TextAlignment(alignment));
    amount->setWordWrap(wordWrap);
    amount->setBounds(100, 0, width, 20);
    // The page's origin, from a text that starts where it is put.
    auto* marker = new ReportLabel(&owner);
    marker->setBand(detail);
    marker->setCaption("|");
    marker->setBounds(500, 0, 20, 20);
    QVERIFY(report->generate());
    const SheetRecord rec = recordSheet(*report->printer(), 1);
    // Looking up the full string also shows that it was recorded in one piece and not broken by
    // the wrapping.
    const TextHit* hit = rec.find(QStringLiteral("123456789012.345"));
    QVERIFY2(hit, qPrintable(rec.textList().join(u',')));
    // The marker was put at 500, so its recorded x less 500 is the band's left edge; the box
    // starts 100 px further right.
    const double boxLeft = rec.find(QStringLiteral("|"))->pos.x() - 500 + 100;
    const double offset = hit->pos.x() - boxLeft;
    // Left is exact to a pixel. The other two are ranges, since the text's width depends on the
    // font: in a box of 300 px a right-aligned text starts beyond 150, a centred one between 10
    // and 150.
    if (where == QLatin1String("left"))
        QVERIFY2(std::abs(offset) < 1, qPrintable(QString::number(offset)));
    else if (where == QLatin1String("right"))
        QVERIFY2(offset > width / 2, qPrintable(QString::number(offset)));
    else
        QVERIFY2(offset > 10 && offset < width / 2, qPrintable(QString::number(offset)));
}

void TestReportGenerator::numbersPrintAsPlainDecimals_data() {
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("printed");
    // Usual number formatting would turn this value into an exponent form, which has no place in a
    // printed report.
    QTest::newRow("a tenth of a millionth") << Variant(1e-7) << "0.0000001";
    QTest::newRow("a thousand million million") << Variant(1e15) << "1000000000000000";
    QTest::newRow("fifteen digits") << Variant(123456789012.345) << "123456789012.345";
    QTest::newRow("a whole amount stored as a float") << Variant(100000.0) << "100000";
    QTest::newRow("negative and small") << Variant(-0.000025) << "-0.000025";
    QTest::newRow("an integer") << Variant(qint64(75000)) << "75000";
    // The same characters held as a string are data, not a number, and must not be reformatted.
    QTest::newRow("a text stays as it is") << Variant(QStringLiteral("1e-07")) << "1e-07";
}

void TestReportGenerator::numbersPrintAsPlainDecimals() {
    QFETCH(Variant, value);
    QFETCH(QString, printed);
    Component owner;
    auto* ds = new ClientDataSet(&owner);
    // The field's type follows the value's, so that numbers reach the text control as numbers and
    // are not turned into strings beforehand.
    const FieldType type = value.type() == Variant::Type::Float     ? FieldType::Float
                           : value.type() == Variant::Type::Integer ? FieldType::Integer
                                                                    : FieldType::String;
    ds->setData({{"TA015", type}}, {{value}});
    auto* report = new Report(&owner);
    report->setDataSet(ds);
    auto* detail = new ReportBand(&owner, BandType::Detail, report);
    auto* amount = new ReportDBText(&owner);
    amount->setBand(detail);
    amount->setDataSet(ds);
    amount->setDataField("TA015");
    amount->setBounds(0, 0, 300, 20);
    QVERIFY(report->generate());
    // The amount is the only control, so the page's whole text must equal it; an additional digit
    // or blank would show.
    QCOMPARE(recordSheet(*report->printer(), 1).textList().join(QString()), printed);
}

void TestReportGenerator::headerAndFooterOptions_data() {
    QTest::addColumn<bool>("firstPageHeader");
    QTest::addColumn<bool>("lastPageFooter");
    QTest::newRow("both") << true << true;
    QTest::newRow("no first header") << false << true;
    QTest::newRow("no last footer") << true << false;
}

void TestReportGenerator::headerAndFooterOptions() {
    QFETCH(bool, firstPageHeader);
    QFETCH(bool, lastPageFooter);
    // Twelve rows make two pages, R1 to R8 and R9 to R12. Leaving out the first header frees 40
    // px, too little for a ninth row of 100, so the page count is the same in every case.
    ReportFixture f({{"A1", "0001", 12}});
    f.report->setFirstPageHeader(firstPageHeader);
    f.report->setLastPageFooter(lastPageFooter);
    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    QCOMPARE(pr.pageCount(), 2);
    const SheetRecord p1 = recordSheet(pr, 1);
    const SheetRecord p2 = recordSheet(pr, 2);
    QCOMPARE(bool(p1.find("HEADER")), firstPageHeader);
    // The first-page option must leave the header of the second page alone.
    QVERIFY(p2.find("HEADER"));
    QVERIFY(p1.find("P1"));
    // Page 2 is the last page here, so the last-page option decides about its footer, while the
    // footer of page 1 stays.
    QCOMPARE(bool(p2.find("P2")), lastPageFooter);
    // Without a header the first rows move up by its height.
    if (!firstPageHeader)
        QVERIFY(p1.find("R1")->pos.y() < p2.find("R9")->pos.y());
}

void TestReportGenerator::emptyDataSet_data() {
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<int>("pages");
    QTest::newRow("print if empty") << true << 1;
    QTest::newRow("nothing printed") << false << 0;
}

// A report without rows is a success in both cases: generate() returns true and the printer is
// finished, even with no page at all. A caller that needs to know whether something was printed
// has to ask for the page count.
void TestReportGenerator::emptyDataSet() {
    QFETCH(bool, printIfEmpty);
    QFETCH(int, pages);
    ReportFixture f({});
    f.report->setPrintIfEmpty(printIfEmpty);
    QVERIFY(f.report->generate());
    QCOMPARE(f.report->printer()->pageCount(), pages);
    QVERIFY(f.report->printer()->finished());
    if (pages == 1) {
        const SheetRecord rec = recordSheet(*f.report->printer(), 1);
        // The one page still has its page header, but no row.
        QVERIFY(rec.find("HEADER"));
        QVERIFY(detailRows(rec).isEmpty());
    }
}

void TestReportGenerator::eventsRunInOrder() {
    ReportFixture f({{"A1", "0001", 2}});
    QStringList log;
    f.report->OnBeforePrint = ReportBeforePrintEvent([&](Report*, bool&) { log << "report"; });
    f.report->OnStartPage = ReportNotifyEvent([&](Report*) { log << "start page"; });
    f.report->OnEndPage = ReportNotifyEvent([&](Report*) { log << "end page"; });
    auto name = [&](const QString& n) {
        // The name is captured by value because the event outlives this call; the log is captured
        // by reference so that all events write to one list.
        return BandBeforePrintEvent([&log, n](ReportBand*, bool&) { log << n; });
    };
    f.pageHeader->OnBeforePrint = name("page header");
    f.group->OnBeforePrint = name("group");
    f.detail->OnBeforePrint = name("detail");
    f.groupFooter->OnBeforePrint = name("group footer");
    f.pageFooter->OnBeforePrint = name("page footer");
    f.detailText->OnPrint = TextPrintEvent([&](ReportControl*, QString& t) { log << "print " + t; });
    QVERIFY(f.report->generate());
    // A band's event comes before the texts it contains are printed, and each row runs through
    // both before the next starts. The page footer is printed before the end of the page is
    // announced.
    QCOMPARE(log, (QStringList{"report", "start page", "page header", "group", "detail", "print R1", "detail",
                               "print R2", "group footer", "page footer", "end page"}));

    // A report whose BeforePrint says no prints nothing and says so.
    f.report->OnBeforePrint = ReportBeforePrintEvent([](Report*, bool& print) { print = false; });
    // Refusal returns false and counts as cancelled, not as failed; the sheet of the first run is
    // gone as well.
    QVERIFY(!f.report->generate());
    QCOMPARE(f.report->printer()->pageCount(), 0);
    QVERIFY(f.report->printer()->cancelled());
}

void TestReportGenerator::cancelStopsGeneration() {
    ReportFixture f({{"A1", "0001", 80}});
    QList<int> seen;
    GenerateOptions options;
    // The callback gets the number of sheets finished so far, and cancelling from inside it stops
    // the run before a third sheet is made.
    options.progress = [&](int sheets) {
        seen << sheets;
        if (sheets == 2)
            f.report->printer()->cancel();
    };
    QVERIFY(!f.report->generate(options));
    ReportPrinter& pr = *f.report->printer();
    QVERIFY(pr.cancelled());
    QVERIFY(!pr.finished());
    // The sheets made before the cancel are kept.
    QCOMPARE(pr.pageCount(), 2);
    QCOMPARE(seen, (QList<int>{1, 2}));

    // The next run starts afresh.
    QVERIFY(f.report->generate());
    QVERIFY(pr.finished());
    QCOMPARE(pr.pageCount(), 11); // ten full pages of eight rows; the group footer goes to page 11
}

void TestReportGenerator::unknownFieldFailsWithItsName() {
    ReportFixture f({{"A1", "0001", 2}});
    // The first field exists and the second does not, so the message has to name the one that is
    // missing.
    f.group->setExpressionText("ClientDataSet1.TA001 + ClientDataSet1.TX999");
    QVERIFY(!f.report->generate());
    QCOMPARE(f.report->printer()->status(), PrinterStatus::Failed);
    QVERIFY2(f.report->printer()->errorText().contains("unknown field \"TX999\""),
             qPrintable(f.report->printer()->errorText()));

    // The expression is put right first, so the failure that follows can come from the text's
    // field alone.
    f.group->setExpressionText("TA001");
    f.detailText->setDataField("TB999");
    QVERIFY(!f.report->generate());
    QVERIFY(f.report->printer()->errorText().contains("TB999"));
}

void TestReportGenerator::boundFieldsFollowNewData() {
    // A field found once is found again when the rows change under it: other columns, another order.
    Component owner;
    auto* ds = new ClientDataSet(&owner);
    ds->setName("ClientDataSet1");
    auto* report = new Report(&owner);
    report->setDataSet(ds);
    auto* detail = new ReportBand(&owner, BandType::Detail, report);
    auto* text = new ReportDBText(&owner);
    text->setBand(detail);
    text->setDataSet(ds);
    // Written in lower case while the data has TB002: field names are matched without regard to
    // case.
    text->setDataField("tb002");
    text->setBounds(0, 0, 300, 20);
    // TB002 moves from column 1 to column 0 to column 2. A column number kept from the run before
    // would print "b" in the second run and "x" in the third.
    const QList<std::pair<QList<DataField>, QList<QList<Variant>>>> runs{
        {{{"TB001", FieldType::String}, {"TB002", FieldType::String}}, {{"a", "first"}}},
        {{{"TB002", FieldType::String}, {"TB001", FieldType::String}}, {{"second", "b"}}},
        {{{"X", FieldType::String}, {"Y", FieldType::String}, {"TB002", FieldType::String}},
         {{"x", "y", "third"}}},
    };
    for (const auto& [fields, rows] : runs) {
        // Just the data changes; the report, the band and the text stay the same objects through
        // all runs.
        ds->setData(fields, rows);
        QVERIFY(report->generate());
        QCOMPARE(recordSheet(*report->printer(), 1).textList().join(QString()),
                 rows.first()[fields.size() == 3          ? 2
                              : fields[0].name == "TB002" ? 0
                                                          : 1]
                     .toText());
    }
    // The field the text was bound to is now gone. The run must fail and not reuse an earlier
    // column, and the message names the field as the text spells it.
    ds->setData({{"TB001", FieldType::String}}, {{"a"}});
    QVERIFY(!report->generate());
    QVERIFY2(report->printer()->errorText().contains("tb002"), qPrintable(report->printer()->errorText()));
}

void TestReportGenerator::backgroundIsTheSameImageOnEveryPage() {
    ReportFixture f({{"A1", "0001", 20}});
    QImage bg(400, 200, QImage::Format_RGB32);
    bg.fill(Qt::gray);
    f.report->setBackgroundImage(bg, QSize(1913, 945));
    QVERIFY(f.report->generate());
    ReportPrinter& pr = *f.report->printer();
    QCOMPARE(pr.pageCount(), 3);
    // Copies of a QImage that share their pixels have the same cache key, so a set of one key
    // shows that the pages use one image and not a converted copy each.
    QSet<qint64> keys;
    for (int s = 1; s <= 3; ++s) {
        const SheetRecord rec = recordSheet(pr, s);
        QCOMPARE(rec.images.size(), 1);
        keys.insert(rec.images[0].cacheKey);
        // At the printable area's top left, 191.3 x 94.5 mm.
        QCOMPARE(qRound(rec.images[0].rect.left()), 38);
        QCOMPARE(qRound(rec.images[0].rect.top()), 38);
        QCOMPARE(qRound(rec.images[0].rect.width()), 723);
    }
    QCOMPARE(keys.size(), 1);

    // The image stays set and only its printing is switched off; the change shows after the report
    // has been generated again.
    f.report->setPrintBackground(false);
    QVERIFY(f.report->generate());
    QVERIFY(recordSheet(pr, 1).images.isEmpty());
}

QTEST_MAIN(TestReportGenerator)
#include "tst_reportgenerator.moc"
