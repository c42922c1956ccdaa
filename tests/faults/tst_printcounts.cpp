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

    // The database refuses the count of one voucher, first, in the middle or last: the run's counts
    // go in one transaction, so none is raised; the user reads the coded message, and the alert
    // log keeps every voucher that was printed but not counted.
    void aCountTheDatabaseRefusesRaisesNone_data() {
        QTest::addColumn<QString>("refused");
        QTest::newRow("the first voucher") << "0001";
        QTest::newRow("the second voucher") << "0002";
        QTest::newRow("the last voucher") << "0003";
    }
    void aCountTheDatabaseRefusesRaisesNone() {
        QFETCH(QString, refused);
        m_inst->data.text(
            QStringLiteral("CREATE TRIGGER refuse_one BEFORE UPDATE OF TA025 ON MTMTA WHEN NEW.TA002 = '%1' "
                           "BEGIN SELECT RAISE(ABORT, 'voucher %1 is locked'); END")
                .arg(refused));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        ShownDialogs dialogs;
        const QString pdf = m_out.filePath(QStringLiteral("refused.pdf"));
        QVERIFY(FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(pdfPageCount(pdf), 4);
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(dialogs.texts.size(), 1);
        QVERIFY2(dialogs.texts[0].startsWith(
                     m_inst->messageOpening(QStringLiteral("E"), QStringLiteral("000061"), {"3"})) &&
                     dialogs.texts[0].contains(QStringLiteral("voucher %1 is locked").arg(refused)),
                 qPrintable(dialogs.texts[0]));
        const QStringList alerts = SendInstallation::alertLines(QStringLiteral("PrintCount"));
        QCOMPARE(alerts.size(), 3);
        for (const QString number : {"0001", "0002", "0003"})
            QVERIFY2(std::count_if(alerts.cbegin(), alerts.cend(),
                                   [&](const QString& line) {
                                       return line.startsWith(
                                           QStringLiteral("The print count of $$MTMTA TA025 TA001='A1' and "
                                                          "TA002='%1' could not be raised: ")
                                               .arg(number));
                                   }) == 1,
                     qPrintable(alerts.join(QLatin1Char('\n'))));
        // Printed again once the database takes the counts, every voucher counts once.
        m_inst->data.text(QStringLiteral("DROP TRIGGER refuse_one"));
        QVERIFY(FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{1, 1, 1}));
    }
};

QTEST_MAIN(tst_PrintCounts)
#include "tst_printcounts.moc"
