// The voucher layout base over the demo database: page n of m within a voucher, item numbers,
// the marks and lines at the foot of each page, header texts, layout styles, the send list, and
// runs printed again.
#include "VoucherFixture.h"
#include "tests/platform/report/EmfBuilder.h"

#include "platform/designer/StyleStorage.h"
#include "platform/report/Report.h"

namespace {

// Runs a test layout over orders put into a demo database and reads the printed pages back,
// looking up each control's text at a computed height. A test adds its orders first, gets a layout
// from VoucherInstallation, sets options on it, calls GenerateReport and then opens pages from
// QuickRep1's printer. Heights follow one scheme: the header is at 0, row r (from 0) at
// HeaderHeight plus r times the row height, the footer directly below the last row, and the foot
// band at a fixed place under the space shared by rows and footer.
constexpr int HeaderHeight = 114;

// bandTop is the top of the band that holds c, measured from the top of the header. The same label
// is found on different rows by changing bandTop alone.
QString textAt(const VoucherPage& page, const platform::ReportControl* c, double bandTop) {
    return page.textAt(c, bandTop);
}

// Both ends are included and numbers are padded to four digits: rangeOfItems(1, 2) gives "0001"
// and "0002".
QStringList rangeOfItems(int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i)
        out << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// Each test builds its own VoucherInstallation and layout, so orders, files and recorded calls of
// one test do not reach the next.
class TestVoucherLayout : public QObject {
    Q_OBJECT
private slots:
    void pagesOfAVoucherAreNumberedWithinIt();
    void signInAndNotesOnTheLastOrEveryPage_data();
    void signInAndNotesOnTheLastOrEveryPage();
    void noMoreRowsMark_data();
    void noMoreRowsMark();
    void headerTexts_data();
    void headerTexts();
    void aStyleDecidesWhatTheFootShows();
    void sendListCarriesTheVoucherKeys();
    void aSecondRunStartsFromTheBeginning();
    void simplifiedChineseBackgroundStaysAVectorPicture();
    void rowsArriveInPacketsOrTheOpeningFails();
};

// Ten rows a page split 25 rows into 10, 10 and 5, and the second voucher starts a page of its
// own, which makes four pages. Page number and total restart with the voucher, while PageCounter
// runs through the whole report.
void TestVoucherLayout::pagesOfAVoucherAreNumberedWithinIt() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 25);
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0002"), 2);
    auto l = inst.layout(16, 144); // ten rows a page
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->RowsPerPage(), 10);
    // The key is the voucher type and number written together, followed by the rows found for it.
    QCOMPARE(l->GroupRowCounts(), QStringList({"A2T0001=25", "A2T0002=2"}));
    const platform::ReportPrinter& printer = *l->QuickRep1->printer();
    QCOMPARE(printer.logicalPageCount(), 4);
    QCOMPARE(l->PageCounter(), 4);

    // 114 + 16 + 144 = 274. Rows and footer share the 160 pixels in between, which is where ten
    // rows of 16 come from.
    const double childTop = HeaderHeight + 16 + 144;
    const QStringList pageNo{"1", "2", "3", "1"};
    const QStringList total{"3", "3", "3", "1"};
    const QList<QStringList> items{rangeOfItems(1, 10), rangeOfItems(11, 20), rangeOfItems(21, 25),
                                   rangeOfItems(1, 2)};
    // Pages count from 1 and the lists from 0, hence p - 1 throughout.
    for (int p = 1; p <= 4; ++p) {
        const VoucherPage page = VoucherPage::of(printer, p);
        QCOMPARE(textAt(page, l->lblPageNo, 0), pageNo[p - 1]);
        QCOMPARE(textAt(page, l->lblTotalPage, 0), total[p - 1]);
        QCOMPARE(textAt(page, l->txtTA002, 0), p < 4 ? QStringLiteral("T0001") : QStringLiteral("T0002"));
        QStringList seen;
        // All ten places are read, also on pages with fewer rows, so a row printed too many would
        // show up in seen. On page 3 the rows end after the fifth place.
        for (int row = 0; row < 10; ++row) {
            // Below the last row the footer's mark takes the place of an item number.
            const QString item = textAt(page, l->lblSeq, HeaderHeight + 16 * row);
            if (QRegularExpression(QStringLiteral("^\\d{4}$")).match(item).hasMatch())
                seen << item;
        }
        QCOMPARE(seen, items[p - 1]);
        // "Continued" on the pages before a voucher's last.
        QCOMPARE(textAt(page, l->lblNextPage, childTop),
                 p == 1 || p == 2 ? QStringLiteral("接下頁...") : QString());
        QCOMPARE(textAt(page, l->lblCompany, 0), QStringLiteral("示範精密模具股份有限公司"));
    }
}

void TestVoucherLayout::signInAndNotesOnTheLastOrEveryPage_data() {
    QTest::addColumn<bool>("signInEveryPage");
    QTest::addColumn<bool>("notesEveryPage");
    QTest::newRow("both on the last page") << false << false;
    QTest::newRow("sign-in lines on every page") << true << false;
    QTest::newRow("notes on every page") << false << true;
}

void TestVoucherLayout::signInAndNotesOnTheLastOrEveryPage() {
    QFETCH(bool, signInEveryPage);
    QFETCH(bool, notesEveryPage);
    VoucherInstallation inst;
    // The 130 pixels for rows and footer hold three rows of 40, so seven rows print as 3, 3 and 1.
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 7); // three pages of three rows
    auto l = inst.layout();
    l->SignInEveryPage = signInEveryPage;
    l->NotesEveryPage = notesEveryPage;
    l->SetNotes({QStringLiteral("1. 本訂單經雙方簽認後生效。"), QStringLiteral("2. 模具所有權歸客戶所有。")});
    QCOMPARE(l->NoteLines().size(), 2);
    // Two notes are given for three labels; the label left over must be cleared, not keep a text
    // from its design.
    QCOMPARE(l->lblNote3->caption(), QString());
    QVERIFY(l->GenerateReport());
    // 114 + 40 + 90 = 244 on all three pages, although the last one has a single row: the foot
    // band does not move up with the rows.
    const double childTop = HeaderHeight + 40 + 90;
    for (int p = 1; p <= 3; ++p) {
        const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), p);
        const bool last = p == 3;
        QCOMPARE(textAt(page, l->lblSignIn2, childTop),
                 last || signInEveryPage ? QStringLiteral("客戶簽認:") : QString());
        // The note was set as "1. 本" and is expected as "1.本", since the text read back from a
        // page comes without blanks.
        QCOMPARE(textAt(page, l->lblNote1, childTop),
                 last || notesEveryPage ? QStringLiteral("1.本訂單經雙方簽認後生效。") : QString());
        QCOMPARE(textAt(page, l->lblNote3, childTop), QString());
    }
}

void TestVoucherLayout::noMoreRowsMark_data() {
    QTest::addColumn<int>("detail");
    QTest::addColumn<int>("footer");
    QTest::addColumn<int>("rows");
    // One flag for each page, so the length of the list is also the number of pages expected.
    QTest::addColumn<QList<bool>>("shownOnPages");
    // Three rows a page leave 10 pixels of the footer: too little for the mark.
    QTest::newRow("footer taller than a row") << 40 << 90 << 5 << QList<bool>{false, true};
    // 80 pixels hold two rows, so five rows print as 2, 2 and 1. The full pages have nothing left;
    // the last one has exactly 40, which is enough for the mark.
    QTest::newRow("footer as tall as a row") << 40 << 40 << 5 << QList<bool>{false, false, true};
    // Four rows of 16 use 64 of the 160 pixels and leave 96.
    QTest::newRow("room to spare") << 16 << 144 << 4 << QList<bool>{true};
    // 70 pixels hold one row and leave 30 on each page, less than a row, so the mark is missing
    // even on the last page.
    QTest::newRow("footer lower than a row") << 40 << 30 << 3 << QList<bool>{false, false, false};
}

void TestVoucherLayout::noMoreRowsMark() {
    QFETCH(int, detail);
    QFETCH(int, footer);
    QFETCH(int, rows);
    QFETCH(QList<bool>, shownOnPages);
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), rows);
    auto l = inst.layout(detail, footer);
    QVERIFY(l->GenerateReport());
    const int pages = l->QuickRep1->printer()->logicalPageCount();
    // QCOMPARE leaves the function when it fails, so the loop below cannot index past the end of
    // shownOnPages.
    QCOMPARE(pages, shownOnPages.size());
    for (int p = 1; p <= pages; ++p) {
        const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), p);
        // With five rows and three a page, page 2 has min(3, 5 - 3) = 2 rows, and its footer
        // starts at 114 + 80 = 194.
        const int onPage = std::min(l->RowsPerPage(), rows - (p - 1) * l->RowsPerPage());
        // The footer prints right below the page's last row.
        QCOMPARE(textAt(page, l->lblNoData, HeaderHeight + detail * onPage),
                 shownOnPages[p - 1] ? QStringLiteral("以下空白//") : QString());
    }
}

void TestVoucherLayout::headerTexts_data() {
    QTest::addColumn<int>("dateKind");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("printedDate");
    QTest::addColumn<QString>("printedTitle");
    QTest::newRow("western year") << 1 << "/"
                                  << "20050307"
                                  << "模具訂單"
                                  << "2005/03/07"
                                  << "模具訂單";
    // The republic year is the western year less 1911: 2005 becomes 94, and kind 5 pads it to 094.
    QTest::newRow("republic year, two digits") << 4 << "/"
                                               << "20050307"
                                               << ""
                                               << "94/03/07"
                                               << "單據名稱";
    QTest::newRow("republic year, three digits") << 5 << "-"
                                                 << "20050307"
                                                 << "修模訂單"
                                                 << "094-03-07"
                                                 << "修模訂單";
    QTest::newRow("day first") << 3 << "."
                               << "20050307"
                               << "採購單"
                               << "07.03.2005"
                               << "採購單";
    // Seven digits are not a full year, month and day, so nothing is printed in place of a guessed
    // date.
    QTest::newRow("no date") << 1 << "/"
                             << "2005037"
                             << ""
                             << ""
                             << "單據名稱";
    // Eight digits in the right form, but February has no 30th day. The date is checked against
    // the calendar and not just by its length.
    QTest::newRow("no calendar date") << 1 << "/"
                                      << "20050230"
                                      << ""
                                      << ""
                                      << "單據名稱";
}

void TestVoucherLayout::headerTexts() {
    QFETCH(int, dateKind);
    QFETCH(QString, separator);
    QFETCH(QString, created);
    QFETCH(QString, title);
    QFETCH(QString, printedDate);
    QFETCH(QString, printedTitle);
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 1);
    auto l = inst.layout();
    // Date kind and separator are set before the run because the dates are formatted for printing.
    l->DateKind = dateKind;
    l->DateSeparator = separator;
    // The first argument picks the text: 0 is the title, 1 the creation date, 2 the mark below the
    // last row, 3 the mark for a following page.
    l->SetHeaderText(0, title);
    l->SetHeaderText(1, created);
    l->SetHeaderText(2, QStringLiteral("以下無資料"));
    l->SetHeaderText(3, QStringLiteral("下頁續"));
    QVERIFY(l->GenerateReport());
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 1);
    QCOMPARE(textAt(page, l->lblVoucherName, 0), printedTitle);
    QCOMPARE(textAt(page, l->lblCreateDate1, 0), printedDate);
    // The date at the foot is the one at the head.
    QCOMPARE(l->lblCreateDate2->caption(), created);
    QCOMPARE(textAt(page, l->lblCreateDate2, HeaderHeight + 40 + 90), printedDate);
    // The voucher has one row, so the footer and its mark start at 114 + 40 = 154.
    QCOMPARE(textAt(page, l->lblNoData, HeaderHeight + 40), QStringLiteral("以下無資料"));
    // One page has no page after it, so this text is not printed and can be checked on the label
    // only.
    QCOMPARE(l->lblNextPage->caption(), QStringLiteral("下頁續"));
}

void TestVoucherLayout::aStyleDecidesWhatTheFootShows() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 4); // two pages
    const QString style = QStringLiteral("NoMarks");
    {
        auto designed = inst.layout();
        // Runs what building the layout has queued before the labels are switched off, so that it
        // cannot come afterwards and undo the change.
        QCoreApplication::processEvents();
        designed->lblNextPage->setEnabled(false);
        designed->lblSignIn2->setEnabled(false);
        designed->lblNoData->setEnabled(false);
        platform::StyleFileError error;
        QVERIFY2(platform::SaveMyFormToFile(designed.get(), designed->GetStyleFileName(style), &error),
                 qPrintable(error.message));
    }
    // Built directly and not through inst.layout(), because the style has to be named and loaded
    // before data is opened. The steps further down, from InitData to SetSignInLines, therefore
    // have to be done here by hand.
    auto l = std::make_unique<TfrmVRTestFmt>(&inst.owner, 40, 90);
    // All three are on before the style is read, which shows that the file turns them off.
    QVERIFY(l->DesignedNextPage() && l->DesignedSignIn2() && l->DesignedNoData());
    l->StyleName = style;
    QCoreApplication::processEvents(); // the designer asks for the stored design
    QVERIFY(!l->DesignedNextPage());
    QVERIFY(!l->DesignedSignIn2());
    QVERIFY(!l->DesignedNoData());
    QVERIFY(l->DesignedSignIn1() && l->DesignedSignIn3() && l->DesignedNote1() && l->DesignedNote2() &&
            l->DesignedNote3());
    l->InitData();
    QCOMPARE(l->OpenReportData(platform::Variant(inst.query())), 1);
    l->SetSignInLines(inst.typedSignIn);
    QVERIFY(l->GenerateReport());
    const double childTop = HeaderHeight + 40 + 90;
    for (int p = 1; p <= 2; ++p) {
        const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), p);
        // Page 1 of 2 would carry this mark if the style had not removed it.
        QCOMPARE(textAt(page, l->lblNextPage, childTop), QString());
        // Page 1 holds three rows and page 2 the fourth, so the footers start at 234 and 154.
        QCOMPARE(textAt(page, l->lblNoData, HeaderHeight + 40 * (p == 1 ? 3 : 1)), QString());
        QCOMPARE(textAt(page, l->lblSignIn2, childTop), QString());
        // A line the style left alone still follows the usual rule and prints on the last page.
        QCOMPARE(textAt(page, l->lblSignIn3, childTop), p == 2 ? QStringLiteral("日期:") : QString());
    }
}

void TestVoucherLayout::sendListCarriesTheVoucherKeys() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 4);
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T1'02"), 1);
    auto l = inst.layout();
    // Has to be set before the run, since the list is filled from the pages as they print.
    l->RegistersPages = true;
    QVERIFY(l->GenerateReport());
    // The three literals join into a single entry. Its pages are numbered through the run, 1 to 3,
    // with the key of the voucher on each: two pages for four rows, one for the other order. The
    // apostrophe in T1'02 goes through unchanged, neither doubled nor taken as the end of a text.
    QCOMPARE(l->SendList(), QStringList({"C00001=|02-1|1,$$MTMTA;TA024;TA002='x';A2&T0001;"
                                         "2,$$MTMTA;TA024;TA002='x';A2&T0001;"
                                         "3,$$MTMTA;TA024;TA002='x';A2&T1'02;"}));
    QCOMPARE(l->GroupKeyText(), QString());
}

void TestVoucherLayout::aSecondRunStartsFromTheBeginning() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 4);
    auto l = inst.layout();
    l->RegistersPages = true;
    QVERIFY(l->GenerateReport());
    const QStringList first = l->SendList();
    // Printed from the preview, the report runs again; its pages are listed once and count from 1.
    QVERIFY(l->GenerateReport());
    // Two pages and not four: the counter starts again with the second run instead of adding to
    // the first.
    QCOMPARE(l->PageCounter(), 2);
    QCOMPARE(l->SendList(), first);
    const VoucherPage page = VoucherPage::of(*l->QuickRep1->printer(), 2);
    QCOMPARE(textAt(page, l->lblPageNo, 0), QStringLiteral("2"));
    // The first page took items 1 to 3, so the second starts with 0004, as it would in a first
    // run.
    QCOMPARE(textAt(page, l->lblSeq, HeaderHeight), QStringLiteral("0004"));
}

void TestVoucherLayout::simplifiedChineseBackgroundStaysAVectorPicture() {
    VoucherInstallation inst(QStringLiteral("936"));
    const QByteArray emf = EmfBuilder().brush(1, qRgb(0, 0, 0)).rectangle(QRect(10, 10, 100, 50)).bytes();
    // The name follows from the class TfrmVRTestFmt: VRTEST, then H for a half page. A file under
    // another name would not be picked up.
    inst.writeFile(QStringLiteral("C:\\ERP\\C_DATA\\CHS_VRTESTH.emf"), emf);
    auto l = std::make_unique<TfrmVRTestFmt>(&inst.owner, 40, 90);
    QCOMPARE(l->UIConversion(), quint8(1));
    // The picture file is looked for once the queued events run, so the file has to be in place by
    // now.
    QCoreApplication::processEvents();
    QCOMPARE(l->ChsPictureFile(), QStringLiteral("C:\\ERP\\C_DATA\\CHS_VRTESTH.emf"));
    // The metafile must arrive as a picture of drawing commands; a raster image in its place would
    // lose sharpness when the page is scaled.
    QVERIFY(!l->QuickRep1->backgroundPicture().isNull());
    QVERIFY(l->QuickRep1->backgroundImage().isNull());

    // A file that is no EMF leaves the background alone and the style still loads.
    inst.writeFile(QStringLiteral("C:\\ERP\\C_DATA\\CHS_VRTESTH.emf"), "not a metafile");
    auto designed = std::make_unique<TfrmVRTestFmt>(&inst.owner, 40, 90);
    QCoreApplication::processEvents();
    designed->lblNextPage->setEnabled(false);
    QVERIFY(platform::SaveMyFormToFile(designed.get(), designed->GetStyleFileName(QStringLiteral("X"))));
    // A fresh layout, so that neither an earlier background nor the label switched off on designed
    // can make the checks below pass.
    auto broken = std::make_unique<TfrmVRTestFmt>(&inst.owner, 40, 90);
    broken->StyleName = QStringLiteral("X");
    QCoreApplication::processEvents();
    QVERIFY(broken->QuickRep1->backgroundPicture().isNull());
    QVERIFY(!broken->DesignedNextPage());
}

// The layout's rows come packet by packet, every one of them before the report runs; a packet
// the server cannot give fails the opening, however many rows had come.
void TestVoucherLayout::rowsArriveInPacketsOrTheOpeningFails() {
    VoucherInstallation inst;
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0001"), 4);
    inst.addOrder(QStringLiteral("A2"), QStringLiteral("T0002"), 3);
    auto l = inst.layout();
    // The packet size applies to the next opening, which is why the data is opened again below.
    l->ClientDataSet1->setPacketRecords(2);
    QCOMPARE(l->OpenReportData(platform::Variant(inst.query())), 1);
    QCOMPARE(l->ClientDataSet1->recordCount(), 7);
    // Seven rows in packets of two make four packets. The first comes with the opening itself,
    // leaving three calls for the rest.
    QCOMPARE(inst.recorder->calls.count(QStringLiteral("AS_GetRecords")), 3);
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->GroupRowCounts(), QStringList({"A2T0001=4", "A2T0002=3"}));

    // From here on the recorder refuses this method. The opening can still bring its first packet,
    // but the remaining rows cannot follow.
    inst.recorder->failing << QStringLiteral("AS_GetRecords");
    // The result is 1 for an opening that worked and -1 for one that did not; rows already
    // received do not count as a partial success.
    QCOMPARE(l->OpenReportData(platform::Variant(inst.query())), -1);
    const QStringList alerts = VoucherInstallation::alertLines(QStringLiteral("Query"));
    QVERIFY(!alerts.isEmpty());
    // The last line is checked because the log may hold earlier ones; it must name the call that
    // failed.
    QVERIFY2(
        alerts.last().contains(QStringLiteral("The query could not be run: AS_GetRecords is not offered")),
        qPrintable(alerts.last()));
}

QTEST_MAIN(TestVoucherLayout)
#include "tst_voucherlayout.moc"
