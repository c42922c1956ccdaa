// The printed mold order over the demo database: every field at its place with its text, coded
// texts, dates, percentages, masked totals, orders without stages, and the background's captions.
#include "Zeze02LayoutFixture.h"

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPrintOut.h"

#include <QTemporaryDir>

namespace {

// Band tops are in the units of the field places. A stage takes 32 of them for its two rows, so
// the foot starts at 243 + 2 * 32 = 307.
constexpr int HeaderTop = 0;
constexpr int RowTop = 243;       // the first stage row, below the header block
constexpr int FootTop = 243 + 64; // the foot, below the room of two stage rows

// The texts printed inside a box of the page (place and size as the form's field table gives
// them, the band's top from the printable area's top), left to right, blanks dropped.
QString printedAt(const VoucherPage& page, int bandTop, const QRect& place) {
    // Because blanks are dropped, expected texts are written without them: Housing Mold is
    // compared as HousingMold.
    return page.textIn(bandTop, place);
}

// Finds the first text on the page that equals the whole wording, or null. A caption drawn in
// separate pieces must be looked for by one of its pieces. The pointer leads into page.texts and
// is valid only as long as the page.
const TextHit* textHit(const VoucherPage& page, const QString& text) {
    for (const TextHit& t : page.texts) {
        if (t.text == text)
            return &t;
    }
    return nullptr;
}

} // namespace

// Each test function builds its own installation, so no orders or layout settings carry over from
// one data row to the next. Qt Test pairs a function with the _data function of the same name and
// runs it once for each row.
class TestZeze02Layout : public QObject {
    Q_OBJECT
private slots:
    void fieldsPrintAtTheirPlaces_data();
    void fieldsPrintAtTheirPlaces();
    void captionsStandLeftOfTheirFields_data();
    void captionsStandLeftOfTheirFields();
    void datesByDateKind_data();
    void datesByDateKind();
    void totalsAreMaskedBeforeTheLastPage_data();
    void totalsAreMaskedBeforeTheLastPage();
    void anOrderWithoutStagesPrintsNoStageLine();
    void amountFieldsPrintNothingWithoutTheirDataField();
    void fieldsTheDialectDoesNotSelectStayEmpty_data();
    void numbersPrintWholeFromTheirStart_data();
    void textsStandClearOfTheFrameRules_data();
    void textsStandClearOfTheFrameRules();
    void pageNumberAndCountStandEitherSideOfTheSlash_data();
    void pageNumberAndCountStandEitherSideOfTheSlash();
    void numbersPrintWholeFromTheirStart();
    void fieldsTheDialectDoesNotSelectStayEmpty();
    void backgroundIsOneVectorPictureUnderEveryPage();
};

// One row for each field: the top of its band, its place within the band and the text expected
// there. The values come from the fixture's order, customer and mold, and from the texts that the
// test function hands to the layout.
void TestZeze02Layout::fieldsPrintAtTheirPlaces_data() {
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // The header block
    QTest::newRow("lblCompany") << HeaderTop << QRect(73, 0, 596, 26) << "示範精密模具股份有限公司";
    // This text is the one given by SetHeaderText(0, ...).
    QTest::newRow("lblVoucherName") << HeaderTop << QRect(112, 29, 516, 17) << "修模訂單";
    QTest::newRow("lblTEL") << HeaderTop << QRect(58, 49, 103, 13) << "02-2755-1234";
    QTest::newRow("lblFAX") << HeaderTop << QRect(269, 49, 108, 13) << "02-2755-5678";
    QTest::newRow("lblPageNo") << HeaderTop << QRect(670, 64, 25, 13) << "1";
    QTest::newRow("lblTotalPage") << HeaderTop << QRect(700, 64, 19, 13) << "1";
    QTest::newRow("txtTA001") << HeaderTop << QRect(59, 82, 46, 13) << "A2";
    QTest::newRow("txtCMSMQ002") << HeaderTop << QRect(108, 82, 105, 13) << "修模訂單";
    QTest::newRow("txtTA004") << HeaderTop << QRect(272, 82, 81, 13) << "2004/03/15";
    QTest::newRow("txtTA003") << HeaderTop << QRect(484, 81, 85, 13) << "2004/03/01";
    // The order holds the code '2' in TA011; the layout prints its wording. TA005 = '1' and TA009
    // = '3' are treated the same way below.
    QTest::newRow("txtTA011 coded") << HeaderTop << QRect(635, 81, 81, 13) << "應稅外加";
    QTest::newRow("txtTA002") << HeaderTop << QRect(59, 98, 134, 13) << "T0001";
    QTest::newRow("txtTA007") << HeaderTop << QRect(272, 97, 49, 13) << "CT9";
    QTest::newRow("txtCOPMA002") << HeaderTop << QRect(324, 97, 101, 13) << "台北精密";
    QTest::newRow("txtTA005 coded") << HeaderTop << QRect(472, 97, 65, 13) << "新模";
    // Ratios are stored as fractions: 0.05 prints as 5%, and TA016 = 0.25 as 25%.
    QTest::newRow("txtTA012 percentage") << HeaderTop << QRect(647, 97, 56, 13) << "5%";
    QTest::newRow("txtTA006") << HeaderTop << QRect(59, 114, 155, 13) << "MT9";
    QTest::newRow("txtMTMMB002") << HeaderTop << QRect(296, 114, 417, 13) << "外殼射出模";
    QTest::newRow("txtMTMMB006") << HeaderTop << QRect(59, 129, 155, 13) << "DWG-00009";
    QTest::newRow("txtMTMMB003") << HeaderTop << QRect(296, 128, 417, 13) << "HousingMold";
    QTest::newRow("txtTA008") << HeaderTop << QRect(59, 144, 155, 13) << "PO-12345";
    QTest::newRow("txtTA013") << HeaderTop << QRect(272, 143, 57, 13) << "NTD";
    QTest::newRow("txtTA014") << HeaderTop << QRect(472, 143, 65, 13) << "1";
    QTest::newRow("txtTA015") << HeaderTop << QRect(648, 142, 65, 13) << "100000";
    QTest::newRow("txtTA009 coded") << HeaderTop << QRect(59, 160, 137, 13) << "分期付款";
    QTest::newRow("txtTA016 percentage") << HeaderTop << QRect(320, 158, 56, 13) << "25%";
    QTest::newRow("txtTA018") << HeaderTop << QRect(508, 157, 55, 13) << "3000";
    QTest::newRow("txtTA021") << HeaderTop << QRect(648, 158, 65, 13) << "105000";
    QTest::newRow("txtTA010") << HeaderTop << QRect(59, 175, 46, 13) << "60";
    QTest::newRow("txtTA017 percentage") << HeaderTop << QRect(320, 174, 56, 13) << "75%";
    QTest::newRow("txtTA019") << HeaderTop << QRect(508, 173, 55, 13) << "75000";
    QTest::newRow("txtTA023") << HeaderTop << QRect(59, 191, 654, 13) << "含試模三次";
    // Present but left out unless a style shows them
    QTest::newRow("txtTA025 not shown") << HeaderTop << QRect(512, 112, 65, 13) << "";
    // The order holds 'Y' here and 'DS' in TA028, so an empty place shows that the field was left
    // out, not that it had no data.
    QTest::newRow("txtTA027 not shown") << HeaderTop << QRect(584, 112, 65, 13) << "";
    QTest::newRow("txtTA028 not shown") << HeaderTop << QRect(596, 176, 36, 13) << "";
    // A stage's two rows
    QTest::newRow("txtTB003") << RowTop << QRect(6, 2, 38, 13) << "0001";
    QTest::newRow("txtTB004 coded") << RowTop << QRect(49, 2, 95, 13) << "預付訂金";
    // The stage's 0.3333 keeps its decimals and prints as 33.33%.
    QTest::newRow("txtTB005 percentage") << RowTop << QRect(150, 2, 84, 13) << "33.33%";
    QTest::newRow("txtTB013") << RowTop << QRect(241, 2, 86, 14) << "33330";
    // TB009, TB010 and TB011 (61, 12345678 and 0001) joined with dashes.
    QTest::newRow("txtTB009C printed unchanged") << RowTop << QRect(332, 2, 123, 14) << "61-12345678-0001";
    QTest::newRow("txtTB012") << RowTop << QRect(460, 2, 256, 13) << "訂金";
    QTest::newRow("txtTB007") << RowTop << QRect(49, 17, 95, 13) << "2004/03/15";
    QTest::newRow("txtTB006") << RowTop << QRect(150, 17, 85, 13) << "35000";
    QTest::newRow("txtTB014") << RowTop << QRect(240, 17, 87, 13) << "1667";
    QTest::newRow("txtTB008") << RowTop << QRect(332, 17, 35, 13) << "Y";
    // The foot
    QTest::newRow("lblNoData") << RowTop + 32 << QRect(50, 6, 100, 13) << "以下空白//";
    QTest::newRow("txtTA031") << FootTop << QRect(109, 3, 108, 13) << "100000";
    QTest::newRow("txtTA032") << FootTop << QRect(333, 3, 116, 13) << "5000";
    // The total matches TA031 + TA032 = 100000 + 5000. TA020C likewise matches TA020 + TA033.
    QTest::newRow("txtTA031C") << FootTop << QRect(576, 3, 104, 13) << "105000";
    QTest::newRow("txtTA020") << FootTop << QRect(109, 18, 108, 13) << "100000";
    QTest::newRow("txtTA033") << FootTop << QRect(333, 18, 116, 13) << "5000";
    QTest::newRow("txtTA020C") << FootTop << QRect(576, 18, 105, 13) << "105000";
    QTest::newRow("note 1") << FootTop << QRect(12, 36, 706, 13) << "1.本訂單經雙方簽認後生效。";
    QTest::newRow("sign-in line 1") << FootTop << QRect(12, 84, 706, 13) << "總經理:經理:";
    QTest::newRow("sign-in line 3") << FootTop << QRect(12, 116, 705, 13) << "日期:";
    QTest::newRow("lblCreateDate2 not shown") << FootTop << QRect(12, 131, 120, 13) << "";
    // The order's CREATOR is 'KT', so there would be something to print if the field were shown.
    // The dialect test below enables it and finds that text at this place.
    QTest::newRow("txtM_CREATOR not shown") << FootTop << QRect(496, 40, 50, 13) << "";
    QTest::newRow("lblNextPage on the last page") << FootTop << QRect(663, 132, 60, 13) << "";
}

// Prints one order with one stage and compares the text at a single place. The whole report is
// made anew for each row, so a failure names the one field that is wrong.
void TestZeze02Layout::fieldsPrintAtTheirPlaces() {
    QFETCH(int, bandTop);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    auto l = inst.layout();
    // What the option form hands over before the output.
    l->SetHeaderText(0, QStringLiteral("修模訂單"));
    l->SetHeaderText(1, QStringLiteral("20050307"));
    // Items 1 and 2 of the company lines are the telephone and fax numbers. The company name, item
    // 0, is expected in print without being set here.
    l->lblTEL->setCaption(inst.owner.CompanyLines().value(1));
    l->lblFAX->setCaption(inst.owner.CompanyLines().value(2));
    l->SetNotes({QStringLiteral("1. 本訂單經雙方簽認後生效。")});
    l->SetSignInLines({QStringLiteral("總經理:   經理:"), QString(), QStringLiteral("日期:")});
    // The printer has pages to count and read only after the report is generated.
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->QuickRep1->printer()->logicalPageCount(), 1);
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    QCOMPARE(printedAt(page, bandTop, place), text);
    // The stage's own number is the only one on the page: item numbers stand off it.
    QCOMPARE(
        std::count_if(page.texts.cbegin(), page.texts.cend(),
                      [](const TextHit& t) { return t.text == QLatin1String("0001") && t.pos.x() >= 0; }),
        1);
    // The installation keeps dialog texts instead of showing them, so an empty list means that the
    // layout raised no message.
    QVERIFY(inst.dialogs.isEmpty());
}

// One row for each caption, with the place of the field to its right. The caption texts belong to
// the background, while the field places are those of the form, so this checks that the two line
// up.
void TestZeze02Layout::captionsStandLeftOfTheirFields_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<QRect>("field");
    QTest::newRow("公司電話") << "公司電話" << HeaderTop << QRect(58, 49, 103, 13);
    QTest::newRow("訂單單別") << "訂單單別" << HeaderTop << QRect(59, 82, 46, 13);
    QTest::newRow("單據日期") << "單據日期" << HeaderTop << QRect(272, 82, 81, 13);
    QTest::newRow("課稅別") << "課稅別" << HeaderTop << QRect(635, 81, 81, 13);
    // 類 and 別 are drawn as separate texts. Only the last piece is checked, since it is the one
    // that stands next to the field. The same goes for 圖號, 匯率 and 收款方式.
    QTest::newRow("別 of 類別") << "別" << HeaderTop << QRect(472, 97, 65, 13);
    QTest::newRow("模具中文名稱") << "模具中文名稱" << HeaderTop << QRect(296, 114, 417, 13);
    QTest::newRow("號 of 圖號") << "號" << HeaderTop << QRect(59, 129, 155, 13);
    QTest::newRow("率 of 匯率") << "率" << HeaderTop << QRect(472, 143, 65, 13);
    QTest::newRow("式 of 收款方式") << "式" << HeaderTop << QRect(59, 160, 137, 13);
    QTest::newRow("公司金額分攤比率") << "公司金額分攤比率" << HeaderTop << QRect(320, 158, 56, 13);
    QTest::newRow("客戶金額分攤比率") << "客戶金額分攤比率" << HeaderTop << QRect(320, 174, 56, 13);
    QTest::newRow("預計分攤金額") << "預計分攤金額" << HeaderTop << QRect(508, 173, 55, 13);
    QTest::newRow("備註") << "備註" << HeaderTop << QRect(59, 191, 654, 13);
    QTest::newRow("原幣應收金額") << "原幣應收金額" << FootTop << QRect(109, 3, 108, 13);
    QTest::newRow("原幣營業稅額") << "原幣營業稅額" << FootTop << QRect(333, 3, 116, 13);
    QTest::newRow("原幣應收總計") << "原幣應收總計" << FootTop << QRect(576, 3, 104, 13);
    QTest::newRow("原幣立帳總計") << "原幣立帳總計" << FootTop << QRect(576, 18, 105, 13);
}

// Needs no texts from the option form: the captions are there with any order.
void TestZeze02Layout::captionsStandLeftOfTheirFields() {
    QFETCH(QString, caption);
    QFETCH(int, bandTop);
    QFETCH(QRect, field);
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    auto l = inst.layout();
    QVERIFY(l->GenerateReport());
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    const TextHit* hit = textHit(page, caption);
    // Must come before hit is used. QVERIFY2 leaves the function when it fails, so the null
    // pointer is not followed.
    QVERIFY2(hit, qPrintable(caption));
    // Places are relative to the printable area, recorded texts to the paper, so the margin is
    // added.
    const double fieldLeft = VoucherPage::Margin + field.left();
    const double fieldTop = VoucherPage::Margin + bandTop + field.top();
    // On the field's line, ending just before it: no further left than two characters' room.
    QVERIFY2(hit->pos.y() > fieldTop && hit->pos.y() < fieldTop + field.height(),
             qPrintable(QString::number(hit->pos.y())));
    // Each character is taken as 12 wide. For 公司電話, four characters and a field at 58, the
    // caption's right end must lie above 34 and no further than 59, both measured from the margin.
    const double right = hit->pos.x() + 12 * caption.size();
    QVERIFY2(right <= fieldLeft + 1 && right > fieldLeft - 24, qPrintable(QString::number(right)));
}

void TestZeze02Layout::datesByDateKind_data() {
    QTest::addColumn<int>("dateKind");
    QTest::addColumn<QString>("documentDate");
    QTest::addColumn<QString>("printed");
    QTest::newRow("western year") << 1 << "20040315"
                                  << "2004/03/15";
    // 2004 - 1911 = 93, padded with a zero to three digits.
    QTest::newRow("republic year of three digits") << 5 << "20040315"
                                                   << "093/03/15";
    // Seven characters do not make a yyyymmdd date, and the field is expected to print nothing
    // rather than the raw text.
    QTest::newRow("no date") << 1 << "2004031"
                             << "";
}

// The document date stands both in the header (TA004) and in the stage (TB007), so one report
// checks the date format in two bands.
void TestZeze02Layout::datesByDateKind() {
    QFETCH(int, dateKind);
    QFETCH(QString, documentDate);
    QFETCH(QString, printed);
    Zeze02LayoutInstallation inst;
    Zeze02Order order;
    // Has to be set before addOrder, which writes the date to the database.
    order.documentDate = documentDate;
    inst.addOrder(order);
    auto l = inst.layout();
    // Set when the rows are already open: the format is applied while the report is generated, not
    // when the data is read.
    l->DateKind = dateKind;
    QVERIFY(l->GenerateReport());
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    QCOMPARE(printedAt(page, HeaderTop, QRect(272, 82, 81, 13)), printed);                       // TA004
    QCOMPARE(printedAt(page, RowTop, QRect(49, 17, 95, 13)), printed);                           // TB007
    // The order date stays 20040301 in each row, so it prints even when the document date does
    // not. Its length shows the format: 093/03/01 has 9 characters, 2004/03/01 has 10.
    QCOMPARE(printedAt(page, HeaderTop, QRect(484, 81, 85, 13)).size(), dateKind == 5 ? 9 : 10); // TA003
}

void TestZeze02Layout::totalsAreMaskedBeforeTheLastPage_data() {
    QTest::addColumn<bool>("totalsEveryPage");
    QTest::newRow("totals on the last page") << false;
    QTest::newRow("totals on every page") << true;
}

// Three stages fill one page and start a second. The first page then has its foot printed before
// the order is complete, which is the case where totals may be masked.
void TestZeze02Layout::totalsAreMaskedBeforeTheLastPage() {
    QFETCH(bool, totalsEveryPage);
    Zeze02LayoutInstallation inst;
    Zeze02Order order;
    order.stages = 3; // two rows a page: two pages
    inst.addOrder(order);
    auto l = inst.layout();
    l->TotalsEveryPage = totalsEveryPage;
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->QuickRep1->printer()->logicalPageCount(), 2);
    // The six totals of the foot with the amounts of the whole order. They are the same on either
    // page when they are not masked.
    const QList<std::pair<QRect, QString>> amounts{
        {QRect(109, 3, 108, 13), "100000"}, {QRect(333, 3, 116, 13), "5000"},
        {QRect(576, 3, 104, 13), "105000"}, {QRect(109, 18, 108, 13), "100000"},
        {QRect(333, 18, 116, 13), "5000"},  {QRect(576, 18, 105, 13), "105000"}};
    // Pages are counted from 1, as the printer counts them.
    for (int p = 1; p <= 2; ++p) {
        const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), p);
        QCOMPARE(printedAt(page, HeaderTop, QRect(670, 64, 25, 13)), QString::number(p));
        QCOMPARE(printedAt(page, HeaderTop, QRect(700, 64, 19, 13)), QStringLiteral("2"));
        // The mask is one fixed text, whatever the length of the amount behind it. It is expected
        // on page 1 only, and only while TotalsEveryPage is off.
        for (const auto& [place, amount] : amounts)
            QCOMPARE(printedAt(page, FootTop, place),
                     p == 1 && !totalsEveryPage ? QStringLiteral("************.**") : amount);
        // The mark for a following page depends on the page alone, not on TotalsEveryPage. The
        // check after it looks for 以下空白 right below the last row: on page 2, with one stage, that
        // is RowTop + 32 = 275; on page 1, with two, it would be the top of the foot.
        QCOMPARE(printedAt(page, FootTop, QRect(663, 132, 60, 13)),
                 p == 1 ? QStringLiteral("接下頁...") : QString());
        // A full page leaves no room below its rows for the mark; it does not run into the foot.
        QCOMPARE(printedAt(page, p == 1 ? FootTop : RowTop + 32, QRect(50, 6, 50, 13)).contains(u"以下空白"),
                 p == 2);
    }
}

// Two orders give two pages, one each. T0002 sorts after T0001, so the order without stages is on
// page 2 and the one with a stage serves for comparison.
void TestZeze02Layout::anOrderWithoutStagesPrintsNoStageLine() {
    Zeze02LayoutInstallation inst;
    Zeze02Order withStage;
    Zeze02Order without;
    without.number = QStringLiteral("T0002");
    without.stages = 0;
    inst.addOrder(withStage);
    inst.addOrder(without);
    auto l = inst.layout();
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->QuickRep1->printer()->logicalPageCount(), 2);
    const VoucherPage first = VoucherPage::of(*l->QuickRep1->printer(), 1);
    const VoucherPage second = VoucherPage::of(*l->QuickRep1->printer(), 2);
    QCOMPARE(printedAt(second, HeaderTop, QRect(59, 98, 134, 13)), QStringLiteral("T0002"));
    // Nothing between the header block and the foot but the mark below the (absent) rows.
    QStringList between;
    // Collects what was printed on page 2 between 243 and 307, the room of the stage rows. Field
    // texts or leftovers of the first order would show up here by name.
    for (const TextHit& t : second.texts) {
        const double y = t.pos.y() - VoucherPage::Margin;
        if (y > RowTop && y < FootTop && t.text != QStringLiteral("以下空白//"))
            between << t.text;
    }
    QCOMPARE(between, QStringList());
    // Shows that the stage number does print at its place when there is a stage, so the empty list
    // above means something.
    QCOMPARE(printedAt(first, RowTop, QRect(6, 2, 38, 13)), QStringLiteral("0001"));
    // The foot stands where it stands with one stage line.
    for (const QRect& place : {QRect(109, 3, 108, 13), QRect(576, 18, 105, 13)})
        QCOMPARE(printedAt(second, FootTop, place), printedAt(first, FootTop, place));
    // The comparison with the first page would also hold if both were empty, so one amount is
    // checked by its value.
    QCOMPARE(printedAt(second, FootTop, QRect(109, 3, 108, 13)), QStringLiteral("100000"));
}

// Clears the data field of ten amount fields and checks that their places stay empty on both pages
// of a three-stage order.
void TestZeze02Layout::amountFieldsPrintNothingWithoutTheirDataField() {
    Zeze02LayoutInstallation inst;
    Zeze02Order order;
    order.stages = 3;
    inst.addOrder(order);
    auto l = inst.layout();
    // A user without the amount right: the option form takes the amount fields' data away.
    const QStringList amounts{"txtTA019", "txtTA015", "txtTA021", "txtTB006",  "txtTA020",
                              "txtTA031", "txtTA032", "txtTA033", "txtTA031C", "txtTA020C"};
    // The fields are reached by component name and changed through their properties, after the
    // rows are opened and before the report is generated.
    for (const QString& name : amounts)
        l->findComponent(name)->setPropertyValue(QStringLiteral("DataField"), QString());
    QVERIFY(l->GenerateReport());
    // The places of the ten fields, in the order of the names above: three in the header, one in
    // the stage row and six in the foot.
    const QList<std::pair<int, QRect>> places{
        {HeaderTop, QRect(508, 173, 55, 13)}, {HeaderTop, QRect(648, 142, 65, 13)},
        {HeaderTop, QRect(648, 158, 65, 13)}, {RowTop, QRect(150, 17, 85, 13)},
        {FootTop, QRect(109, 18, 108, 13)},   {FootTop, QRect(109, 3, 108, 13)},
        {FootTop, QRect(333, 3, 116, 13)},    {FootTop, QRect(333, 18, 116, 13)},
        {FootTop, QRect(576, 3, 104, 13)},    {FootTop, QRect(576, 18, 105, 13)}};
    // Page 1 is included because totals can be masked there: without a data field not even the
    // asterisks may print. TB013 is not among the cleared fields and shows that the stage rows
    // themselves are still printed.
    for (int p = 1; p <= 2; ++p) {
        const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), p);
        for (const auto& [top, place] : places)
            QCOMPARE(printedAt(page, top, place), QString());
        // The other figures still print.
        QCOMPARE(printedAt(page, RowTop, QRect(241, 2, 86, 14)), QStringLiteral("33330"));
    }
}

// Each field gets two rows: with dialect 0 its text is expected, with dialect 1 an empty place.
// Five fields make ten rows.
void TestZeze02Layout::fieldsTheDialectDoesNotSelectStayEmpty_data() {
    QTest::addColumn<int>("dialect");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    // A plain table, so that the place of a field is written once and used for both dialects.
    const struct {
        const char* field;
        int bandTop;
        QRect place;
        const char* text;
    } fields[] = {
        {"txtADMMF002", HeaderTop, QRect(635, 176, 60, 13), "陳大衛"},
        {"txtTA029C", HeaderTop, QRect(597, 191, 36, 26), "Q1-Q1234"}, // wraps at the dash
        {"txtMB022", HeaderTop, QRect(638, 192, 60, 13), "本廠自製"},
        {"txtM_CREATOR", FootTop, QRect(496, 40, 50, 13), "KT"},
        {"txtAMF002", FootTop, QRect(552, 40, 80, 13), "KT"},
    };
    for (const auto& f : fields) {
        QTest::addRow("%s, dialect 0", f.field) << 0 << f.field << f.bandTop << f.place << f.text;
        QTest::addRow("%s, dialect 1", f.field) << 1 << f.field << f.bandTop << f.place << "";
    }
}

// Checks that a field may be enabled although the query lacks its column: it stays empty, and the
// page is otherwise printed as usual.
void TestZeze02Layout::fieldsTheDialectDoesNotSelectStayEmpty() {
    QFETCH(int, dialect);
    QFETCH(QString, field);
    QFETCH(int, bandTop);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    // A layout style that shows the field.
    auto l = inst.layout(dialect, [&field](TfrmZeze02Fmt& layout) {
        // Runs before the rows are opened, so the layout already has the field enabled when it
        // meets the columns of the query.
        layout.findComponent(field)->setPropertyValue(QStringLiteral("Enabled"), true);
    });
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->QuickRep1->printer()->logicalPageCount(), 1);
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    QString printed = printedAt(page, bandTop, place);
    // This name comes from the demo user table, so it is read from there instead of being written
    // in the row. Its blanks are removed because printedAt drops them too. With dialect 1 the
    // expected text stays empty.
    if (field == QLatin1String("txtAMF002") && dialect == 0) {
        // The creator's name, as the user table holds it.
        text = inst.data.text(QStringLiteral("SELECT MF002 FROM ADMMF WHERE MF001='KT'"));
        text.remove(QLatin1Char(' '));
    }
    QCOMPARE(printed, text);
    // The rest of the voucher prints.
    QCOMPARE(printedAt(page, HeaderTop, QRect(59, 98, 134, 13)), QStringLiteral("T0001"));
    // A column that is not selected must not lead to a message either.
    QVERIFY(inst.dialogs.isEmpty());
}

// Each row changes one number in the database and gives the text and alignment expected for it.
// The updates have no WHERE and so change every row of their table; the layout prints only the
// order added by the test.
void TestZeze02Layout::numbersPrintWholeFromTheirStart_data() {
    QTest::addColumn<QString>("update");
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fromTheLeft"); // starts at the place's left edge
    // Sixteen characters do not fit into a width of 65. Such a number starts at the left edge and
    // runs out on the right, so its leading digits stay readable.
    QTest::newRow("order amount too wide") << "UPDATE MTMTA SET TA015=123456789012.345" << HeaderTop
                                           << QRect(648, 142, 65, 13) << "123456789012.345" << true;
    QTest::newRow("order amount right aligned")
        << "UPDATE MTMTA SET TA015=100000" << HeaderTop << QRect(648, 142, 65, 13) << "100000" << false;
    QTest::newRow("receivable right aligned")
        << "UPDATE MTMTA SET TA021=105000" << HeaderTop << QRect(648, 158, 65, 13) << "105000" << false;
    QTest::newRow("planned share right aligned")
        << "UPDATE MTMTA SET TA019=75000" << HeaderTop << QRect(508, 173, 55, 13) << "75000" << false;
    // Written out in full, not as 1e-7. The same is expected of 1e15 in the next row, which prints
    // as a 1 with 15 zeros.
    QTest::newRow("a tiny amount") << "UPDATE MTMTA SET TA015=0.0000001" << HeaderTop
                                   << QRect(648, 142, 65, 13) << "0.0000001" << false;
    QTest::newRow("a huge amount") << "UPDATE MTMTA SET TA015=1e15" << HeaderTop << QRect(648, 142, 65, 13)
                                   << "1000000000000000" << true;
    // 1.0 makes SQL divide as real numbers; 1/3 would give 0. The result prints as a percentage
    // with 15 significant digits, too wide for 84.
    QTest::newRow("a third as the stage ratio")
        << "UPDATE MTMTB SET TB005=1.0/3" << RowTop << QRect(150, 2, 84, 13) << "33.3333333333333%" << true;
    QTest::newRow("a stage amount too wide") << "UPDATE MTMTB SET TB013=123456789012.345" << RowTop
                                             << QRect(241, 2, 86, 14) << "123456789012.345" << true;
}

void TestZeze02Layout::numbersPrintWholeFromTheirStart() {
    QFETCH(QString, update);
    QFETCH(int, bandTop);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(bool, fromTheLeft);
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    // Goes after addOrder, which inserts the rows it changes, and before layout(), which reads
    // them.
    inst.data.run(update);
    auto l = inst.layout();
    QVERIFY(l->GenerateReport());
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    // The whole text starts inside its place: nothing is cut from its front.
    QCOMPARE(printedAt(page, bandTop, place), text);
    // Takes the first equal text on the page. 100000 and 105000 also stand in the foot, so this
    // relies on the header being recorded before it.
    const TextHit* hit = textHit(page, text);
    QVERIFY(hit);
    const double left = VoucherPage::Margin + place.left();
    // A number that is too wide must start within 1.5 of the left edge. One that fits is right
    // aligned and must start more than 10 further in.
    if (fromTheLeft)
        QVERIFY2(std::abs(hit->pos.x() - left) < 1.5, qPrintable(QString::number(hit->pos.x() - left)));
    else
        QVERIFY2(hit->pos.x() > left + 10, qPrintable(QString::number(hit->pos.x() - left)));
}

// Places from the header and the foot whose texts could come close to the lines of the frame. No
// text is listed, since the test looks at pixels.
void TestZeze02Layout::textsStandClearOfTheFrameRules_data() {
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<QRect>("place");
    QTest::newRow("company name") << HeaderTop << QRect(73, 0, 596, 26);
    QTest::newRow("voucher name") << HeaderTop << QRect(112, 29, 516, 17);
    QTest::newRow("page number") << HeaderTop << QRect(670, 64, 25, 13);
    QTest::newRow("order number") << HeaderTop << QRect(59, 98, 134, 13);
    QTest::newRow("receivable total") << FootTop << QRect(576, 18, 105, 13);
    QTest::newRow("note 1") << FootTop << QRect(12, 36, 706, 13);
    QTest::newRow("sign-in line 1") << FootTop << QRect(12, 84, 706, 13);
}

// Looks at the drawn image instead of the recorded texts, because only the image shows both the
// lettering and the lines of the background.
void TestZeze02Layout::textsStandClearOfTheFrameRules() {
    QFETCH(int, bandTop);
    QFETCH(QRect, place);
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    auto l = inst.layout();
    l->SetHeaderText(0, QStringLiteral("修模訂單"));
    l->SetNotes({QStringLiteral("1. 本訂單經雙方簽認後生效。")});
    l->SetSignInLines({QStringLiteral("總經理:   經理:")});
    QVERIFY(l->GenerateReport());
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    const QImage& image = page.image;
    const int left = qRound(VoucherPage::Margin);
    // A pixel counts as dark below the middle of the grey scale, so the pale edges of smoothed
    // letters are not counted.
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    // A rule of the frame: a row dark across most of the form's width.
    const auto isRule = [&](int y) {
        // Counts the dark pixels of one row over 723, the width of the form. More than 600 means a
        // rule, a figure that a row of lettering with its gaps does not reach.
        int n = 0;
        for (int x = left; x < left + 723; ++x)
            n += dark(x, y);
        return n > 600;
    };
    // From here on y is a row of the image: the start of the voucher page in it, plus the band's
    // top, plus the place's top.
    const int top = qRound(page.imageTop) + bandTop + place.top();
    // The text is there, and no rule runs through it or touches it.
    int ink = 0;
    for (int y = top; y < top + place.height(); ++y)
        for (int x = left + place.left(); x < left + place.right(); ++x)
            ink += dark(x, y);
    // Without this an empty place would pass, since there is no rule near a text that was never
    // drawn.
    QVERIFY(ink > 0);
    // Includes one row above the place and one below it. For the order number, at 98 with a height
    // of 13, these are rows 97 to 111. The message turns the row back into the units of the place.
    for (int y = top - 1; y <= top + place.height(); ++y)
        QVERIFY2(!isRule(y), qPrintable(QStringLiteral("a rule at %1, the text at %2..%3")
                                            .arg(y - qRound(page.imageTop) - bandTop)
                                            .arg(place.top())
                                            .arg(place.bottom())));
}

// Covers a first page, a last page and a single page. Seven stages at two to a page make four
// pages.
void TestZeze02Layout::pageNumberAndCountStandEitherSideOfTheSlash_data() {
    QTest::addColumn<int>("stages");
    QTest::addColumn<int>("page");
    QTest::newRow("page 1 of 4") << 7 << 1;
    QTest::newRow("page 4 of 4") << 7 << 4;
    QTest::newRow("page 1 of 1") << 1 << 1;
}

void TestZeze02Layout::pageNumberAndCountStandEitherSideOfTheSlash() {
    QFETCH(int, stages);
    QFETCH(int, page);
    Zeze02LayoutInstallation inst;
    Zeze02Order order;
    order.stages = stages;
    inst.addOrder(order);
    auto l = inst.layout();
    QVERIFY(l->GenerateReport());
    // Rounds up in whole numbers: 7 stages give 8 / 2 = 4 pages, 1 stage gives 2 / 2 = 1.
    const int pages = (stages + 1) / 2;
    QCOMPARE(l->QuickRep1->printer()->logicalPageCount(), pages);
    const VoucherPage sheet = VoucherPage::of(*l->QuickRep1->printer(), page);
    // The line of the page numbers: what starts right of the caption 頁次, left to right.
    QList<TextHit> line;
    // Keeps the texts whose height on the page is between 64 and 77 and which start right of 666.
    // The page number's place begins at 670 and the count's at 700.
    for (const TextHit& t : sheet.texts) {
        const double y = t.pos.y() - VoucherPage::Margin;
        if (y > 64 && y < 64 + 13 && t.pos.x() > VoucherPage::Margin + 666)
            line << t;
    }
    // Texts are recorded in the order they are drawn, and the slash may come before or after the
    // numbers, so they are sorted by position.
    std::sort(line.begin(), line.end(),
              [](const TextHit& a, const TextHit& b) { return a.pos.x() < b.pos.x(); });
    QStringList texts;
    for (const TextHit& t : line)
        texts << t.text;
    // Exactly three texts are expected, which also makes sure that nothing else has slipped into
    // this corner.
    QCOMPARE(texts, (QStringList{QString::number(page), "/", QString::number(pages)}));
    // The recorded texts carry a start but no width here, so the width is measured with this font.
    // It has to be the font the numbers are printed in, or the gaps below come out wrong.
    const QFontMetricsF fm(
        platform::printFont(platform::Font(QStringLiteral("細明體"), 9, platform::CHINESEBIG5_CHARSET)));
    // Each text ends where the next begins, or a little before: "1/4", not "1 /4" or "1/4" run together.
    for (int i = 0; i + 1 < line.size(); ++i) {
        // The start of the next text less the end of this one. A text that starts at 700 and is 6
        // wide allows the next to start between 705.25 and 709; the small overlap leaves room for
        // rounding.
        const double gap = line[i + 1].pos.x() - (line[i].pos.x() + fm.horizontalAdvance(line[i].text));
        QVERIFY2(gap > -0.75 && gap < 3,
                 qPrintable(QStringLiteral("%1 to %2: %3").arg(line[i].text, line[i + 1].text).arg(gap)));
    }
}

// Three one-page orders go on two sheets, so that the background has to appear twice on one sheet
// and once on the other. It is checked in the recorded pages, in a sheet played alone and in a PDF
// file.
void TestZeze02Layout::backgroundIsOneVectorPictureUnderEveryPage() {
    Zeze02LayoutInstallation inst;
    for (int i = 1; i <= 3; ++i) {
        Zeze02Order o;
        o.number = QStringLiteral("T000%1").arg(i);
        inst.addOrder(o);
    }
    auto l = inst.layout();
    QVERIFY(l->GenerateReport());
    const platform::ReportPrinter& printer = *l->QuickRep1->printer();
    // pageCount() counts sheets of paper, while logicalPageCount() in the other tests counts
    // voucher pages: three here, on two sheets.
    QCOMPARE(printer.pageCount(), 2);
    // Every caption the form lists, under every voucher page.
    const QStringList captions{"公司電話",     "公司傳真",     "訂單單別",     "單據日期",
                               "訂單日期",     "課稅別",       "訂單單號",     "客戶代號",
                               "類",           "別",           "營業稅率",     "模具編號",
                               "模具中文名稱", "圖",           "號",           "模具英文名稱",
                               "客戶單號",     "訂單幣別",     "匯",           "率",
                               "訂單金額",     "收款方",       "式",           "公司金額分攤比率",
                               "預計分攤數量", "應收金額",     "收款天數",     "客戶金額分攤比率",
                               "預計分攤金額", "備註",         "序號",         "應收款說明",
                               "應收款比率",   "原幣未稅金額", "結帳單單號",   "預計收款日期",
                               "應收款金額",   "原幣稅額",     "結帳碼",       "原幣應收金額",
                               "原幣營業稅額", "原幣應收總計", "原幣立帳金額", "原幣立帳稅額",
                               "原幣立帳總計"};
    // These are voucher pages, so the loop runs to 3 although there are two sheets.
    for (int p = 1; p <= 3; ++p) {
        const VoucherPage page = VoucherPage::of(printer, p);
        for (const QString& c : captions)
            QVERIFY2(textHit(page, c), qPrintable(QStringLiteral("page %1: %2").arg(p).arg(c)));
    }
    // The sheets' own metafiles do not carry it: it is kept once and drawn under each.
    const SheetRecord bare = [&printer] {
        // Plays the first sheet's own drawing onto a recording device, without going through
        // VoucherPage. Painting is ended before the recorded texts are taken from the device.
        PageRecorder device;
        QPainter p(&device);
        printer.playPage(p, 1);
        p.end();
        return SheetRecord{device.engine().texts, {}, {}};
    }();
    QVERIFY(!bare.find(QStringLiteral("訂單單別")));
    // The order number is found, so the missing caption above is not due to an empty recording.
    QVERIFY(bare.find(QStringLiteral("T0001")));

    // In a PDF file it stays vectors and text: no picture in it, the captions readable on each page.
    QTemporaryDir dir;
    // Lies in the temporary directory, which removes it when the test ends.
    const QString pdf = dir.filePath(QStringLiteral("orders.pdf"));
    QString error;
    QVERIFY2(platform::ReportPrintOut::writePdf(printer, pdf, QString(), &error), qPrintable(error));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary file can be searched as text
    // without losing any of it.
    QVERIFY(!QString::fromLatin1(file.readAll())
                 .contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image"))));
    QVERIFY(toolOutput(QStringLiteral("pdfinfo"), {pdf})
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
    // Two voucher pages on the first sheet, one on the second.
    for (const auto& [sheet, pages] : {std::pair{1, 2}, std::pair{2, 1}}) {
        // The options -f and -l with the same number limit the output to one sheet, and the final
        // dash sends it to standard output, where toolOutput reads it.
        const QString n = QString::number(sheet);
        const QString text = toolOutput(QStringLiteral("pdftotext"), {"-f", n, "-l", n, pdf, "-"});
        // One caption from the header and one from the foot, each drawn once for a voucher page,
        // so the count gives the number of backgrounds on the sheet.
        QCOMPARE(text.count(QStringLiteral("模具中文名稱")), pages);
        QCOMPARE(text.count(QStringLiteral("原幣立帳總計")), pages);
    }
}

// Supplies main() and runs the test functions. The moc file is included after it because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestZeze02Layout)
#include "tst_zeze02layout.moc"
