// The database failing under a print run and under a send run, at each of their writes in turn:
// a write error, a full disk from that write on, a failed sync. Afterwards the database is sound,
// a count is raised only for a voucher printed or sent (and every one not raised is told), nothing
// is handed over that the send log does not hold, and the user reads a coded message.
#include "FaultFixture.h"
#include "FaultVfs.h"
#include "tests/support/SmtpTestServer.h"

#include <QJsonArray>

using faults::Fault;
using faults::FaultVfs;

namespace {

void addFaultRows() {
    QTest::addColumn<Fault>("fault");
    for (Fault f : {Fault::WriteError, Fault::DiskFull, Fault::SyncError})
        QTest::newRow(faults::faultName(f)) << f;
}

// Which run of the loop failed: "disk full at 3 of 16".
QString where(Fault fault, int n, int events) {
    return QStringLiteral("%1 at %2 of %3").arg(QLatin1String(faults::faultName(fault))).arg(n).arg(events);
}

int counted(Fault fault) {
    return fault == Fault::SyncError ? FaultVfs::syncs() : FaultVfs::writes();
}

// How many alert lines name the voucher: counts the run could not raise.
int notCounted(const QStringList& alerts, const QString& number) {
    const QString voucher = QStringLiteral("TA001='A1' and TA002='%1' could not be raised").arg(number);
    int n = 0;
    for (const QString& line : alerts)
        n += line.contains(voucher) ? 1 : 0;
    return n;
}

// The customers, their addresses and their vouchers with the pages each has.
struct Receiver {
    QString key;
    QString address;
    QList<std::pair<QString, int>> vouchers;
};
const QList<Receiver> Receivers = {
    {QStringLiteral("K001"),
     QStringLiteral("buyer@k001.tw"),
     {{QStringLiteral("0001"), 2}, {QStringLiteral("0002"), 1}}},
    {QStringLiteral("K002"), QStringLiteral("mary@k002.tw"), {{QStringLiteral("0003"), 1}}},
};

} // namespace

Q_DECLARE_METATYPE(faults::Fault)

class tst_DatabaseFaults : public QObject {
    Q_OBJECT
    QTemporaryDir m_out;

    // Whether the text starts with one of the coded messages a run shows when its database fails.
    static bool isCodedFailure(const FaultInstallation& inst, const QString& text) {
        for (const char* id : {"000061", "000062", "000063", "000064"}) {
            const QStringList pieces =
                inst.message(QStringLiteral("E"), QString::fromLatin1(id), {}).split(QStringLiteral("%s"));
            QStringList escaped;
            for (const QString& p : pieces)
                escaped << QRegularExpression::escape(p);
            const QRegularExpression shape(QLatin1Char('^') + escaped.join(QStringLiteral(".*")),
                                           QRegularExpression::DotMatchesEverythingOption);
            if (pieces.size() > 1 && shape.match(text).hasMatch())
                return true;
        }
        return false;
    }

    // A print run's writes (or syncs) of the kind the fault counts, on a sound database.
    int printRunEvents(Fault fault) {
        FaultInstallation inst;
        inst.threeVouchersOfTwoCustomers();
        auto layout = inst.layout(SendWay::MailToCustomer);
        FaultVfs::count();
        if (!FaultInstallation::printTo(*layout, m_out.filePath(QStringLiteral("count.pdf"))))
            return -1;
        return counted(fault);
    }

private slots:
    void initTestCase() { FaultVfs::install(); }

    void aPrintRunFailingAtEachWrite_data() { addFaultRows(); }
    void aPrintRunFailingAtEachWrite() {
        QFETCH(Fault, fault);
        // The counts of the run are written in one transaction: a few writes, whatever the vouchers.
        const int events = printRunEvents(fault);
        QVERIFY2(events >= 1, qPrintable(QString::number(events)));
        for (int n = 1; n <= events; ++n) {
            const QString at = where(fault, n, events);
            FaultInstallation inst;
            inst.threeVouchersOfTwoCustomers();
            auto layout = inst.layout(SendWay::MailToCustomer);
            const QString pdf = m_out.filePath(QStringLiteral("run%1.pdf").arg(n));
            ShownDialogs dialogs;
            FaultVfs::failAt(n, fault);
            const bool printed = FaultInstallation::printTo(*layout, pdf);
            const int failures = FaultVfs::failures();
            FaultVfs::disarm();
            layout.reset();

            // The pages went out whatever the counts did.
            QVERIFY2(printed, qPrintable(at));
            QCOMPARE(pdfPageCount(pdf), 4);
            QVERIFY2(failures > 0, qPrintable(at));
            QCOMPARE(inst.integrity(), QStringLiteral("ok"));
            // Each voucher counts once, or the alert log says it was printed and not counted.
            const QStringList alerts = SendInstallation::alertLines(QStringLiteral("PrintCount"));
            int missing = 0;
            for (const QString& number : inst.orders) {
                const qint64 count = inst.printCount(number);
                const int told = notCounted(alerts, number);
                QVERIFY2(count + told == 1, qPrintable(QStringLiteral("%1: voucher %2 counted %3, told %4")
                                                           .arg(at, number)
                                                           .arg(count)
                                                           .arg(told)));
                missing += told;
            }
            // The run's counts are one transaction: none is raised.
            QVERIFY2(missing == inst.orders.size(), qPrintable(at));
            QCOMPARE(dialogs.texts.size(), 1);
            QVERIFY2(dialogs.texts[0].startsWith(inst.messageOpening(
                         QStringLiteral("E"), QStringLiteral("000061"), {QString::number(missing)})),
                     qPrintable(at + QLatin1Char(' ') + dialogs.texts[0]));
        }
    }

    void aSendRunFailingAtEachWrite_data() { addFaultRows(); }
    void aSendRunFailingAtEachWrite() {
        QFETCH(Fault, fault);
        SmtpTestServer smtp;
        QVERIFY(smtp.isRunning());
        // The run with the nth event failing; 0 counts them and fails none.
        auto run = [&smtp, fault](FaultInstallation& inst, int n, QStringList* shown) {
            inst.useSmtp(smtp.port());
            inst.threeVouchersOfTwoCustomers();
            auto layout = inst.layout(SendWay::MailToCustomer);
            RecordingSendObserver observer;
            layout->SetSendObserver(&observer);
            ShownDialogs dialogs;
            n == 0 ? FaultVfs::count() : FaultVfs::failAt(n, fault);
            const bool sent = layout->SendReport(1, 1, QString());
            FaultVfs::disarm();
            *shown = dialogs.texts;
            return sent;
        };

        int events = 0;
        {
            FaultInstallation inst;
            QStringList shown;
            QVERIFY(run(inst, 0, &shown));
            events = counted(fault);
            QVERIFY(shown.isEmpty());
            QCOMPARE(inst.sendCounts(), (QList<qint64>{2, 1, 1}));
        }
        QVERIFY2(events >= 4, qPrintable(QString::number(events)));

        for (int n = 1; n <= events; ++n) {
            const QString at = where(fault, n, events);
            const qsizetype before = smtp.received().size();
            FaultInstallation inst;
            QStringList shown;
            QVERIFY2(run(inst, n, &shown), qPrintable(at));
            const int failures = FaultVfs::failures();
            QVERIFY2(failures > 0, qPrintable(at));
            QCOMPARE(inst.integrity(), QStringLiteral("ok"));

            QStringList mailedTo;
            for (const QJsonObject& record : smtp.received().mid(before))
                for (const QJsonValue& r : record[QStringLiteral("rcpt_tos")].toArray())
                    mailedTo << r.toString();
            const QList<SendLogRow> rows = inst.sendLog();
            const QStringList alerts = SendInstallation::alertLines(QStringLiteral("SendLog"));
            bool stopped = false;
            for (const Receiver& r : Receivers) {
                const QString who = at + QLatin1Char(' ') + r.key;
                QStringList states;
                for (const SendLogRow& row : rows)
                    if (row.receiver == r.key)
                        states << row.sent + QLatin1Char(' ') + row.message;
                const qsizetype mails = mailedTo.count(r.address);
                QVERIFY2(mails <= 1, qPrintable(who));
                if (mails == 0) {
                    // Not handed over: nothing counted, nothing logged as sent, and nobody after it sent.
                    for (const auto& [number, pages] : r.vouchers)
                        QVERIFY2(inst.sendCount(number) == 0, qPrintable(who + QLatin1Char(' ') + number));
                    QVERIFY2(!states.contains(QStringLiteral("Y Send e-Mail Complete !")), qPrintable(who));
                    stopped = true;
                    continue;
                }
                QVERIFY2(!stopped, qPrintable(who + QStringLiteral(" was sent after the run stopped")));
                // Sent: each page counts or is told, and the row says sent or stays pending for the next run.
                for (const auto& [number, pages] : r.vouchers)
                    QVERIFY2(inst.sendCount(number) + notCounted(alerts, number) == pages,
                             qPrintable(who + QLatin1Char(' ') + number));
                QVERIFY2(states == QStringList{QStringLiteral("Y Send e-Mail Complete !")} ||
                             states == QStringList{QStringLiteral("P Send e-Mail pending !")},
                         qPrintable(who + QLatin1Char(' ') + states.join(QLatin1Char(','))));
            }
            QVERIFY2(!shown.isEmpty(), qPrintable(at));
            QVERIFY2(isCodedFailure(inst, shown.first()), qPrintable(at + QLatin1Char(' ') + shown.first()));
        }
    }
};

QTEST_MAIN(tst_DatabaseFaults)
#include "tst_databasefaults.moc"
