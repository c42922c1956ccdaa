// A voucher counts as printed when its pages went to the printer, and only then: previews, a
// print set-up the user cancelled, a cancelled or failed print run leave the counts as they were;
// a count the database refuses is told to the user and costs the other vouchers nothing.
#include "FaultFixture.h"

#include "report/VRPreviewF.h"

#include "platform/components/SpeedButton.h"
#include "platform/report/ReportProgressWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// Runs `act` on the preview of the layout once it is shown modally.
void whenPreviewShown(TfrmVRBaseFmt& layout, std::function<void(TfrmVRPreview*)> act) {
    auto* timer = new QTimer(&layout);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, &layout, [&layout, act, timer] {
        auto* p = qobject_cast<TfrmVRPreview*>(layout.findComponent(QStringLiteral("frmVRPreview")));
        if (!p || !p->isModal())
            return;
        timer->stop();
        timer->deleteLater();
        act(p);
    });
    timer->start();
}

// Answers the print set-up dialog the next time one is modal: accept or cancel.
void answerPrintSetUp(bool accept, bool* shown) {
    auto* timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, accept, shown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->inherits("TfrmVRPreview") || !dialog->inherits("QPrintDialog"))
            return;
        timer->stop();
        timer->deleteLater();
        *shown = true;
        accept ? dialog->accept() : dialog->reject();
    });
    timer->start();
}

} // namespace

class tst_PrintCounts : public QObject {
    Q_OBJECT
    std::unique_ptr<FaultInstallation> m_inst;
    QTemporaryDir m_out;

private slots:
    void init() {
        m_inst = std::make_unique<FaultInstallation>();
        m_inst->threeVouchersOfTwoCustomers();
    }
    void cleanup() { m_inst.reset(); }

    void previewsCountNothing() {
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        int previews = 0;
        for (int i = 0; i < 3; ++i) {
            whenPreviewShown(*layout, [&previews](TfrmVRPreview* p) {
                ++previews;
                p->btnExit->click();
            });
            layout->OutputMode = 0;
            layout->ShowPreview();
        }
        QCOMPARE(previews, 3);
        QCOMPARE(layout->PageCounter(), 4);
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{0, 0, 0}));
    }

    // From the preview: the print set-up cancelled prints and counts nothing; confirmed, the
    // vouchers are printed again as a new run and each counts once.
    void printingFromThePreview_data() {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<qint64>>("counts");
        QTest::newRow("set-up cancelled") << false << -1 << QList<qint64>{0, 0, 0};
        QTest::newRow("set-up confirmed") << true << 4 << QList<qint64>{1, 1, 1};
    }
    void printingFromThePreview() {
        QFETCH(bool, confirm);
        QFETCH(int, pages);
        QFETCH(QList<qint64>, counts);
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        const QString pdf = m_out.filePath(QStringLiteral("preview.pdf"));
        platform::PrintOptions options;
        options.outputFileName = pdf;
        layout->QuickRep1->printer()->setPrintOptions(options);
        ShownDialogs dialogs;
        bool setUpShown = false;
        whenPreviewShown(*layout, [&](TfrmVRPreview* p) {
            answerPrintSetUp(confirm, &setUpShown);
            p->btnPrint->click();
            p->btnExit->click();
        });
        layout->ShowPreview();
        QVERIFY(setUpShown);
        QVERIFY2(dialogs.texts.isEmpty(), qPrintable(dialogs.texts.join(QLatin1Char('\n'))));
        QCOMPARE(pdfPageCount(pdf), pages);
        QCOMPARE(m_inst->printCounts(), counts);
    }

    void aPrintCountsEachVoucherOnceForEachRun() {
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        const QString pdf = m_out.filePath(QStringLiteral("run.pdf"));
        QVERIFY(FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(pdfPageCount(pdf), 4);
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{1, 1, 1}));
        QVERIFY(FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{2, 2, 2}));
    }

    // The counts were asked for while the pages generated; the printer never took them.
    void aPrintThatFailsCountsNothing() {
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        ShownDialogs dialogs;
        const QString pdf = m_out.filePath(QStringLiteral("no such folder/run.pdf"));
        QVERIFY(!FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY2(dialogs.texts[0].contains(QStringLiteral("the folder %1 does not exist")
                                               .arg(m_out.filePath(QStringLiteral("no such folder")))),
                 qPrintable(dialogs.texts[0]));
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{0, 0, 0}));
    }

    // Cancelled on the third page, after the first voucher had asked for its count.
    void aPrintRunCancelledWhileGeneratingCountsNothing() {
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        int headers = 0;
        const platform::BandBeforePrintEvent own = layout->Group->OnBeforePrint;
        layout->Group->OnBeforePrint =
            platform::BandBeforePrintEvent([&headers, own](platform::ReportBand* band, bool& print) {
                own(band, print);
                if (++headers != 3)
                    return;
                for (QWidget* w : QApplication::allWidgets())
                    if (auto* progress = qobject_cast<platform::ReportProgressWindow*>(w))
                        progress->cancelButton()->click();
            });
        const QString pdf = m_out.filePath(QStringLiteral("cancelled.pdf"));
        QVERIFY(!FaultInstallation::printTo(*layout, pdf));
        QVERIFY(headers >= 3);
        QVERIFY(layout->QuickRep1->printer()->cancelled());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{0, 0, 0}));
    }

    // The database refuses the count of one voucher: the others count, the user reads the coded
    // message, and the alert log keeps the voucher that was printed but not counted.
    void aCountTheDatabaseRefusesIsToldAndTheOthersCount() {
        m_inst->data.text(QStringLiteral(
            "CREATE TRIGGER refuse_0002 BEFORE UPDATE OF TA025 ON MTMTA WHEN NEW.TA002 = '0002' "
            "BEGIN SELECT RAISE(ABORT, 'voucher 0002 is locked'); END"));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        ShownDialogs dialogs;
        const QString pdf = m_out.filePath(QStringLiteral("refused.pdf"));
        QVERIFY(FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(pdfPageCount(pdf), 4);
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{1, 0, 1}));
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY2(dialogs.texts[0].startsWith(
                     m_inst->messageOpening(QStringLiteral("E"), QStringLiteral("000061"), {"1"})) &&
                     dialogs.texts[0].contains(QStringLiteral("voucher 0002 is locked")),
                 qPrintable(dialogs.texts[0]));
        const QStringList alerts = SendInstallation::alertLines(QStringLiteral("PrintCount"));
        QCOMPARE(alerts.size(), 1);
        QVERIFY2(alerts[0].startsWith(QStringLiteral(
                     "The print count of $$MTMTA TA025 TA001='A1' and TA002='0002' could not be raised: ")),
                 qPrintable(alerts[0]));
    }
};

QTEST_MAIN(tst_PrintCounts)
#include "tst_printcounts.moc"
