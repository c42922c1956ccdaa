// The host killed (SIGKILL) after it handed a receiver's mail or fax over and before it wrote that
// receiver's outcome: the pending row it wrote first survives, and the next run asks before the
// receiver is sent again. The sending host is this test program run again as a child.
#include "FaultFixture.h"
#include "tests/support/SmtpTestServer.h"

#include <QApplication>
#include <QJsonArray>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// This program plays two parts: started plainly it runs the tests, and started with this option it
// becomes the sending host that gets killed. The parent passes the channel as the second argument,
// and the database and query as FAULT_DATABASE and FAULT_QUERY. The child answers with "HANDED
// <receiver>" on its standard output and then waits inside the observer call until it is killed.
// The parent then checks what was delivered and what the database holds, and sends the same orders
// twice more in its own process.
const char* ChildOption = "--send-until-handed-over";

// The child: sends the orders of the parent's installation and stops dead once the first
// receiver is handed over, for the parent to kill.
struct StopAtHandOver : RecordingSendObserver {
    // Never returns, so SendReport stays held inside this call and nothing it does after the
    // hand-over is reached.
    void HandedOver(const QString& receiver) override {
        std::printf("HANDED %s\n", qPrintable(receiver));
        // Standard output is a pipe here and therefore buffered; without the flush the parent
        // would wait for a line that never leaves this process.
        std::fflush(stdout);
        // pause() returns once a signal handler has run, so the loop goes back to waiting.
        for (;;)
            ::pause();
    }
};

// Sets up in this process what the parent has in its own, since the two share only files and the
// environment. "FINISHED" is printed only if SendReport returns, which means no receiver was
// handed over; the parent then finds no hand-over line and reports the failure.
int sendUntilHandedOver(const QString& channel) {
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    AppServerFixture data;
    // The parent's own database file, so the rows written here are the ones the parent reads after
    // the kill.
    data.file = qEnvironmentVariable("FAULT_DATABASE");
    const std::shared_ptr<host::AppServer> server = data.connected();
    delivery::registerDeliveryObjects({LayoutInstallation::native(QStringLiteral("C:\\ERP")),
                                       LayoutInstallation::native(QStringLiteral("C:\\ERP\\CorvaneC.ini"))});
    TestOwnerForm owner;
    SendInstallation::SignInOwner(owner, server);
    const bool fax = channel == QLatin1String("fax");
    auto layout =
        SendInstallation::OpenSendLayout(owner, fax ? SendWay::FaxToCustomer : SendWay::MailToCustomer, {},
                                         qEnvironmentVariable("FAULT_QUERY"));
    StopAtHandOver observer;
    layout->SetSendObserver(&observer);
    layout->SendReport(fax ? 2 : 1, 1, QString());
    std::printf("FINISHED\n");
    return 0;
}

} // namespace

// The delivery numbers add up within one data row. For "mail, again" K001 has 1 after the kill, 2
// after the confirmed run and 3 after the last one.
class tst_InterruptedSend : public QObject {
    Q_OBJECT
    std::unique_ptr<SmtpTestServer> m_smtp;
    std::unique_ptr<FaultInstallation> m_inst;

    // How many mails or faxes reached the receiver so far.
    int deliveries(const QString& channel, const QString& receiver) const {
        // Mail is counted by the recipient addresses the test server received, fax by the job
        // folders whose job.ini names the receiver. For mail, a receiver other than K001 is looked
        // up under K002's address.
        int n = 0;
        if (channel == QLatin1String("mail")) {
            const QString address = receiver == QLatin1String("K001") ? QStringLiteral("buyer@k001.tw")
                                                                      : QStringLiteral("mary@k002.tw");
            for (const QJsonObject& record : m_smtp->received())
                n += record[QStringLiteral("rcpt_tos")].toArray().contains(address) ? 1 : 0;
            return n;
        }
        const QDir spool(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA\\FAXSPOOL\\")));
        for (const QString& job : spool.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const platform::IniFile ini(spool.filePath(job + QStringLiteral("/job.ini")));
            n += ini.ReadString(QStringLiteral("Job"), QStringLiteral("Receiver"), QString()) == receiver ? 1
                                                                                                          : 0;
        }
        return n;
    }

    // Runs the child until it reports the hand-over, then kills it.
    bool killAfterHandOver(const QString& channel) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FAULT_DATABASE"), m_inst->data.file);
        env.insert(QStringLiteral("FAULT_QUERY"), m_inst->query());
        child.setProcessEnvironment(env);
        // The child's error output goes straight to the test's own, so only standard output is
        // searched for the hand-over line.
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildOption), channel});
        QByteArray out;
        // The output is collected across reads because one read may end in the middle of the line.
        while (!out.contains("HANDED K001\n")) {
            // Gives up when the child has ended or a single wait brings nothing for 60 seconds;
            // the limit starts afresh with each read.
            if (child.state() == QProcess::NotRunning || !child.waitForReadyRead(60000)) {
                qWarning("the sending host said: %s", out.constData());
                return false;
            }
            out += child.readAllStandardOutput();
        }
        child.kill();
        // The exit status is known only once the process has ended. CrashExit then shows that it
        // died from the kill and did not finish by itself.
        child.waitForFinished();
        return child.exitStatus() == QProcess::CrashExit;
    }

private slots:
    void init() {
        // The server comes first because the installation needs its port; cleanup takes them down
        // in the opposite order.
        m_smtp = std::make_unique<SmtpTestServer>();
        QVERIFY(m_smtp->isRunning());
        m_inst = std::make_unique<FaultInstallation>();
        m_inst->useSmtp(m_smtp->port());
        m_inst->threeVouchersOfTwoCustomers();
    }
    void cleanup() {
        m_inst.reset();
        m_smtp.reset();
    }

    void theNextRunAsksBeforeSendingAgain_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("again"); // the user's answer to the question
        QTest::newRow("mail, not again") << "mail" << false;
        QTest::newRow("mail, again") << "mail" << true;
        QTest::newRow("fax, not again") << "fax" << false;
        QTest::newRow("fax, again") << "fax" << true;
    }
    void theNextRunAsksBeforeSendingAgain() {
        QFETCH(QString, channel);
        QFETCH(bool, again);
        const bool fax = channel == QLatin1String("fax");
        const QString way = fax ? QStringLiteral("Fax") : QStringLiteral("e-Mail");
        QVERIFY(killAfterHandOver(channel));

        // What the killed host left: the first receiver's pages out, its row pending, no count.
        QCOMPARE(deliveries(channel, QStringLiteral("K001")), 1);
        QCOMPARE(deliveries(channel, QStringLiteral("K002")), 0);
        // For mail this reads "K001 P Send e-Mail pending !". K002 has no row, as the child never
        // got to it.
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 QStringList{QStringLiteral("K001 P Send %1 pending !").arg(way)});
        QCOMPARE(m_inst->sendCounts(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(m_inst->integrity(), QStringLiteral("ok"));

        // Lives through both later runs, so its texts hold the questions of the two together.
        ShownDialogs dialogs(again ? platform::mrYes : platform::mrNo);
        {
            auto layout = m_inst->layout(fax ? SendWay::FaxToCustomer : SendWay::MailToCustomer);
            RecordingSendObserver observer;
            layout->SetSendObserver(&observer);
            // The run succeeds with either answer: a receiver the user declines is skipped, not
            // failed.
            QVERIFY(layout->SendReport(fax ? 2 : 1, 1, QString()));
        }
        // Only K001 is asked about; K002 left no pending row and is sent without a question.
        QCOMPARE(dialogs.texts, QStringList{m_inst->message(QStringLiteral("Q"), QStringLiteral("000065"),
                                                            {QStringLiteral("K001")})});
        QCOMPARE(deliveries(channel, QStringLiteral("K001")), again ? 2 : 1);
        QCOMPARE(deliveries(channel, QStringLiteral("K002")), 1);
        // A fax put into the spool waits there: kept, not sent, and not counted.
        const QString complete = fax ? QStringLiteral("O Send Fax written to the spool !")
                                     : QStringLiteral("Y Send e-Mail Complete !");
        // The pending row is gone and K001 has two rows instead: one for the unconfirmed
        // hand-over, one for what the answer led to.
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N Send %1 not confirmed !").arg(way),
                              again ? QStringLiteral("K001 ") + complete
                                    : QStringLiteral("K001 N Send %1 not repeated !").arg(way),
                              QStringLiteral("K002 ") + complete}));
        // After No, the mail that arrived before the kill stays uncounted and only the third
        // voucher, K002's, is raised.
        QCOMPARE(m_inst->sendCounts(), fax     ? (QList<qint64>{0, 0, 0})
                                       : again ? (QList<qint64>{2, 1, 1})
                                               : (QList<qint64>{0, 0, 1}));

        // Answered once: a later run has nothing unconfirmed to ask about.
        {
            auto layout = m_inst->layout(fax ? SendWay::FaxToCustomer : SendWay::MailToCustomer);
            RecordingSendObserver observer;
            layout->SetSendObserver(&observer);
            QVERIFY(layout->SendReport(fax ? 2 : 1, 1, QString()));
        }
        QCOMPARE(dialogs.texts.size(), 1);
        // K001 gets one more than before whatever the answer was: a No held back that one repeat,
        // not later sends.
        QCOMPARE(deliveries(channel, QStringLiteral("K001")), again ? 3 : 2);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The count is tested first so that both arguments exist, and the child leaves before
    // QTest::qExec can read its arguments as test options.
    if (argc == 3 && qstrcmp(argv[1], ChildOption) == 0)
        return sendUntilHandedOver(QString::fromLocal8Bit(argv[2]));
    app.setAttribute(Qt::AA_Use96Dpi, true);
    tst_InterruptedSend test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interruptedsend.moc"
