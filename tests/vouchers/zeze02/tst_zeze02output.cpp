// The mold order printed, previewed and listed for sending: print counts on the server, the
// send list by the option form's send way, and the send modes the preview offers.
#include "Zeze02LayoutFixture.h"

#include "report/VRPreviewF.h"
#include "tests/support/PdfInfo.h"

#include "platform/report/PrintOptions.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Closes the layout's preview as soon as it is shown; true once it was.
void closePreviewWhenShown(TfrmVRBaseFmt& layout, bool& shown) {
    // ShowPreview() returns only when the preview is closed, so this timer has to be running
    // beforehand and do its work inside the preview's event loop. It belongs to the layout and
    // ends with it. The flag is held by reference and must live as long as the timer.
    auto* timer = new QTimer(&layout);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, &layout, [&layout, &shown, timer] {
        auto* p = qobject_cast<TfrmVRPreview*>(layout.findComponent(QStringLiteral("frmVRPreview")));
        if (!p || !p->isModal())
            return;
        // Stopped before the close, so that a further tick during closing cannot find the preview
        // and act on it a second time.
        timer->stop();
        shown = true;
        p->close();
    });
    timer->start();
}

// One page of the send list: page number, table, column, key condition, and the key as
// type&number. The quote is doubled only inside the condition, so T1'02 on page 3 gives
// TA002='T1''02' there and A2&T1'02 at the end. The two texts go into one arg() call, so a percent
// sign in the number is not taken for a placeholder.
QString record(int page, const QString& number) {
    return QStringLiteral("%1,$$MTMTA;TA024;TA001='A2' and TA002='%2';A2&%3;")
        .arg(page)
        .arg(QString(number).replace(QLatin1Char('\''), QStringLiteral("''")), number);
}

} // namespace

class TestZeze02Output : public QObject {
    Q_OBJECT
private slots:
    void printRaisesEachPrintCountOncePreviewNever();
    void sendTargetsBySendWay_data();
    void sendTargetsBySendWay();
    void sendModesBySendTypeAndWay_data();
    void sendModesBySendTypeAndWay();
    void aFailingQueryAnswersMinusOneAndNoRowsZero();
};

void TestZeze02Output::printRaisesEachPrintCountOncePreviewNever() {
    Zeze02LayoutInstallation inst;
    // The stages decide the pages: five make three pages, one or two fit on a single page. That
    // gives 3 + 1 + 1 = 5 logical pages. The quote in the last number has to survive the condition
    // that updates its count.
    const QList<std::pair<QString, int>> orders{{"T0001", 5}, {"T0002", 1}, {"T1'03", 2}};
    for (const auto& [number, stages] : orders) {
        Zeze02Order o;
        o.number = number;
        o.stages = stages;
        inst.addOrder(o);
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
    {
        // The block ends the printing layout before the PDF is read and before the second layout
        // is made for the preview.
        auto l = inst.layout();
        platform::PrintOptions options;
        options.outputFileName = pdf;
        l->QuickRep1->printer()->setPrintOptions(options);
        l->OutputMode = 1;
        QVERIFY(l->PrintReport());
        // Three pages of the first order, one each of the others: three sheets of two halves.
        QCOMPARE(l->QuickRep1->printer()->logicalPageCount(), 5);
    }
    QCOMPARE(pdfPageCount(pdf), 3);
    // The first order fills three pages, yet its count is 1 like the others: the count goes up per
    // order, not per page.
    for (const auto& [number, stages] : orders)
        QCOMPARE(inst.count(QStringLiteral("TA025"), number), 1);

    auto preview = inst.layout();
    bool shown = false;
    // Has to come before ShowPreview(), which blocks until someone closes the preview.
    closePreviewWhenShown(*preview, shown);
    preview->OutputMode = 0;
    preview->ShowPreview();
    QVERIFY(shown);
    QCOMPARE(preview->QuickRep1->printer()->logicalPageCount(), 5);
    for (const auto& [number, stages] : orders)
        QCOMPARE(inst.count(QStringLiteral("TA025"), number), 1);
    QVERIFY(inst.dialogs.isEmpty());
}

void TestZeze02Output::sendTargetsBySendWay_data() {
    QTest::addColumn<int>("way");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("sendList");
    const QString pagesOfT0001 = record(1, "T0001") + record(2, "T0001");
    // An entry is the target, an equals sign, the e-mail address, the fax number and the page
    // records. Fax leaves the address empty and e-mail leaves the number empty. Both orders go to
    // CT9, so they share one entry, with pages numbered on from 1 to 3.
    QTest::newRow("fax to the customer")
        << 0 << "" << QStringList{"CT9=|02-2222-3333|" + pagesOfT0001 + record(3, "T1'02")};
    QTest::newRow("e-mail to the customer")
        << 1 << "" << QStringList{"CT9=buyer@ct9.com.tw||" + pagesOfT0001 + record(3, "T1'02")};
    QTest::newRow("fax to a typed number")
        << 2 << "03-555-1234" << QStringList{"03-555-1234=|03-555-1234|" + pagesOfT0001 + record(3, "T1'02")};
    QTest::newRow("e-mail to a typed address")
        << 3 << "boss@example.tw"
        << QStringList{"boss@example.tw=boss@example.tw||" + pagesOfT0001 + record(3, "T1'02")};
    QTest::newRow("no send way") << -1 << "" << QStringList();
}

void TestZeze02Output::sendTargetsBySendWay() {
    QFETCH(int, way);
    QFETCH(QString, typed);
    QFETCH(QStringList, sendList);
    Zeze02LayoutInstallation inst;
    Zeze02Order first;
    // Three stages take two pages, hence records 1 and 2 for the first order; the second order's
    // only page becomes record 3.
    first.stages = 3;
    Zeze02Order second;
    second.number = QStringLiteral("T1'02");
    inst.addOrder(first);
    inst.addOrder(second);
    inst.sendType->setItemIndex(1);
    inst.sendWay->setItemIndex(way);
    inst.typed->setText(typed);
    auto l = inst.layout();
    QVERIFY(l->GenerateReport());
    QCOMPARE(l->SendList(), sendList);
}

void TestZeze02Output::sendModesBySendTypeAndWay_data() {
    QTest::addColumn<int>("sendType");
    QTest::addColumn<int>("way");
    QTest::addColumn<int>("modes");
    // Send way 1 is e-mail, but the print type wins and the answer is 0. In the other rows 1
    // stands for e-mail and 2 for fax, whether the target is the customer's or typed.
    QTest::newRow("printing offers no sending") << 0 << 1 << 0;
    QTest::newRow("fax to the customer") << 1 << 0 << 2;
    QTest::newRow("e-mail to the customer") << 1 << 1 << 1;
    QTest::newRow("fax to a typed number") << 1 << 2 << 2;
    QTest::newRow("e-mail to a typed address") << 1 << 3 << 1;
}

void TestZeze02Output::sendModesBySendTypeAndWay() {
    QFETCH(int, sendType);
    QFETCH(int, way);
    QFETCH(int, modes);
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    inst.sendType->setItemIndex(sendType);
    inst.sendWay->setItemIndex(way);
    auto l = inst.layout();
    QCOMPARE(l->SendModes(), modes);
}

void TestZeze02Output::aFailingQueryAnswersMinusOneAndNoRowsZero() {
    Zeze02LayoutInstallation inst;
    inst.addOrder({});
    auto l = inst.layout();
    QCOMPARE(l->OpenReportData(platform::Variant(QStringLiteral("SELECT * FROM $$NOSUCHTABLE"))), -1);
    // The same query with a number that matches no order: it runs, finds nothing, and the data set
    // stays closed. A caller can so tell an empty result, 0, from a query that failed, -1.
    QCOMPARE(l->OpenReportData(platform::Variant(
                 inst.query().replace(QStringLiteral("'T0001'"), QStringLiteral("'NONE'")))),
             0);
    QVERIFY(!l->ClientDataSet1->active());
    QCOMPARE(l->OpenReportData(platform::Variant(inst.query())), 1);
    QVERIFY(l->ClientDataSet1->active());
}

QTEST_MAIN(TestZeze02Output)
#include "tst_zeze02output.moc"
