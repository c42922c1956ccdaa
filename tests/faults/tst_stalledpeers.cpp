// Peers that die or stall under a run: the application server killed or stopped in the middle of
// a request over TCP, an SMTP server that takes a mail and never answers, a fax program that
// never ends. Each gives a clear error once the timeout of its setting has passed, and the run
// goes on with the next receiver or ends cleanly.
#include "host/appserver/PasswordStore.h"
#include "host/data/SqlConnection.h"
#include "platform/network/RemoteProtocol.h"
#include "FaultFixture.h"
#include "tests/host/appserver/RemoteServerFixture.h"
#include "tests/support/SmtpTestServer.h"

#include "conditions/SocketConnection.h"

#include "platform/components/Button.h"
#include "platform/components/Panel.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <thread>

namespace {

const QString SharedKey = QStringLiteral("fault-test-key");

void addServerFates() {
    QTest::addColumn<bool>("killed");
    QTest::newRow("stalled") << false;
    QTest::newRow("killed in the middle of a request") << true;
}
constexpr int ReadTimeoutMs = 1000;

// A `corvane serve` on the installation's database that a test stops (SIGSTOP) and may then kill.
class StoppableServer {
public:
    bool start(SendInstallation& inst) {
        platform::IniFile server(LayoutInstallation::native(QStringLiteral("C:\\SRV\\CorvaneS.ini")));
        server.WriteString(QStringLiteral("Application Server"), QStringLiteral("SharedKey"), SharedKey);
        if (!server.UpdateFile())
            return false;
        inst.setIni(QStringLiteral("Server Information"), QStringLiteral("SharedKey"), SharedKey);
        // The owner form signs in to the networked server as KT.
        host::PasswordStore::ensureTable(*host::openSqlConnection(inst.data.file));
        host::PasswordStore::set(*host::openSqlConnection(inst.data.file), QStringLiteral("KT"),
                                 QStringLiteral("stalled-peer-test"));
        platform::RemoteProtocol::setClientSignIn({QStringLiteral("KT"), QStringLiteral("stalled-peer-test")});
        inst.setIni(QStringLiteral("Server Information"), QStringLiteral("ReadTimeout"),
                    QString::number(ReadTimeoutMs));
        RemoteServerFixture::Installation installation;
        installation.registry = qEnvironmentVariable("CORVANE_REGISTRY");
        return m_server.start(installation, QStringLiteral("127.0.0.1"),
                              {QStringLiteral("--database"), inst.data.file});
    }
    quint16 port() const { return m_server.port; }
    void stop() { ::kill(pid_t(m_server.pid()), SIGSTOP); }
    // Stopped first, so whatever it was sent stays unanswered; killed a moment later from
    // another thread, while this one waits for the answer.
    void killWhileAsked() {
        stop();
        const pid_t pid = pid_t(m_server.pid());
        m_killer = std::thread([pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::kill(pid, SIGKILL);
        });
    }
    ~StoppableServer() {
        if (m_killer.joinable())
            m_killer.join();
        ::kill(pid_t(m_server.pid()), SIGCONT);
        m_server.killHard();
    }

private:
    RemoteServerFixture::Server m_server;
    std::thread m_killer;
};

} // namespace

class tst_StalledPeers : public QObject {
    Q_OBJECT
    std::unique_ptr<FaultInstallation> m_inst;

    // The owner form on the networked server instead of the one in process.
    std::unique_ptr<conditions::TSocketConnection> connectOverTcp(quint16 port) {
        auto connection = std::make_unique<conditions::TSocketConnection>(nullptr);
        connection->Address = QStringLiteral("127.0.0.1");
        connection->Port = port;
        connection->ServerName = QStringLiteral("VazeruvI.Class1");
        connection->open();
        const platform::Variant remote = connection->appServer();
        platform::invoke(
            remote, QStringLiteral("Connect"),
            {platform::Variant(QList<platform::Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        m_inst->owner.SetAppServer(remote);
        return connection;
    }

    // Whether the text is the coded message `id` about `first`, with the broken connection as its reason.
    bool saysConnectionLost(const QString& text, const QString& id, const QString& first) const {
        return text.startsWith(m_inst->messageOpening(QStringLiteral("E"), id, {first})) &&
               text.contains(connectionLost());
    }

    // The text the user reads for a broken connection, up to its argument.
    QString connectionLost() const {
        return m_inst->messageOpening(QStringLiteral("E"), QStringLiteral("000007"));
    }

private slots:
    void init() {
        m_inst = std::make_unique<FaultInstallation>();
        m_inst->threeVouchersOfTwoCustomers();
    }
    void cleanup() { m_inst.reset(); }

    void theServerDiesUnderAPrintRun_data() { addServerFates(); }
    // The pages were printed; the counts the server never took are told, none is raised.
    void theServerDiesUnderAPrintRun() {
        QFETCH(bool, killed);
        StoppableServer server;
        QVERIFY(server.start(*m_inst));
        const auto connection = connectOverTcp(server.port());
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        QCOMPARE(layout->ClientDataSet1->recordCount(), 6); // a row for each payment stage
        // While the last voucher prints, before its counts are asked for.
        int headers = 0;
        const platform::BandBeforePrintEvent own = layout->Group->OnBeforePrint;
        layout->Group->OnBeforePrint = platform::BandBeforePrintEvent([&](platform::ReportBand* b, bool& p) {
            own(b, p);
            if (++headers == 4)
                killed ? server.killWhileAsked() : server.stop();
        });
        ShownDialogs dialogs;
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("run.pdf"));
        QVERIFY(FaultInstallation::printTo(*layout, pdf));
        QCOMPARE(pdfPageCount(pdf), 4);
        QCOMPARE(dialogs.texts.size(), 1);
        const QString text = dialogs.texts.first();
        QVERIFY2(saysConnectionLost(text, QStringLiteral("000061"), QStringLiteral("3")), qPrintable(text));
        if (!killed)
            QVERIFY2(text.contains(QStringLiteral("sent nothing for %1 ms").arg(ReadTimeoutMs)),
                     qPrintable(text));
        QCOMPARE(SendInstallation::alertLines(QStringLiteral("PrintCount")).size(), 3);
        QCOMPARE(m_inst->printCounts(), (QList<qint64>{0, 0, 0}));
    }

    void theServerDiesUnderASendRun_data() { addServerFates(); }
    // Before the first receiver is sent the send log is asked about it: no answer, nothing sent.
    void theServerDiesUnderASendRun() {
        QFETCH(bool, killed);
        SmtpTestServer smtp;
        QVERIFY(smtp.isRunning());
        m_inst->useSmtp(smtp.port());
        StoppableServer server;
        QVERIFY(server.start(*m_inst));
        const auto connection = connectOverTcp(server.port());
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        struct StopAtFirst : RecordingSendObserver {
            std::function<void()> stop;
            void ReceiverStarted(const QString& r, int index, int count) override {
                RecordingSendObserver::ReceiverStarted(r, index, count);
                if (index == 1)
                    stop();
            }
        } observer;
        observer.stop = [&] { killed ? server.killWhileAsked() : server.stop(); };
        layout->SetSendObserver(&observer);
        ShownDialogs dialogs;
        QVERIFY(layout->SendReport(1, 1, QString()));
        QCOMPARE(observer.receivers, QStringList{QStringLiteral("K001 1/2")});
        QVERIFY(smtp.received().isEmpty());
        QCOMPARE(dialogs.texts.size(), 1);
        const QString text = dialogs.texts.first();
        QVERIFY2(saysConnectionLost(text, QStringLiteral("000063"), QStringLiteral("K001")),
                 qPrintable(text));
        QVERIFY(m_inst->leftPictures().isEmpty());
        QVERIFY(m_inst->sendLog().isEmpty());
        QCOMPARE(m_inst->sendCounts(), (QList<qint64>{0, 0, 0}));
    }

    // The first customer's SMTP server takes the mail and never answers: after the mail
    // setting's timeout that receiver failed, and the second is mailed.
    void aStalledSmtpServerFailsOneReceiver() {
        SmtpTestServer smtp;
        QVERIFY(smtp.isRunning());
        m_inst->useSmtp(smtp.port());
        m_inst->setIni(QStringLiteral("Mail"), QStringLiteral("Timeout"), QStringLiteral("1"));
        m_inst->data.text(QStringLiteral("UPDATE COPMA SET MA009 = 'stall@k001.tw' WHERE MA001 = 'K001'"));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        ShownDialogs dialogs;
        QElapsedTimer run;
        run.start();
        QVERIFY(layout->SendReport(1, 1, QString()));
        // The one-second setting bounds every wait for the server, also the farewell after the
        // stall: not the two minutes the mail library waits for a reply of its own accord.
        QVERIFY2(run.elapsed() < 60000, qPrintable(QString::number(run.elapsed())));
        QVERIFY2(dialogs.texts.isEmpty(), qPrintable(dialogs.texts.join(QLatin1Char('\n'))));
        const QList<QJsonObject> mails = smtp.received();
        QCOMPARE(mails.size(), 1);
        QCOMPARE(mails[0][QStringLiteral("rcpt_tos")].toArray().first().toString(),
                 QStringLiteral("mary@k002.tw"));
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N Send e-Mail error!"),
                              QStringLiteral("K002 Y Send e-Mail Complete !")}));
        QCOMPARE(m_inst->sendCounts(), (QList<qint64>{0, 0, 1}));
        const QStringList mailLog = SendInstallation::alertLines(QStringLiteral("SendToMail"));
        QVERIFY2(mailLog.size() == 2 &&
                     mailLog[0].startsWith(QStringLiteral("Send e-Mail error! K001 <stall@k001.tw>: ")) &&
                     mailLog[0].contains(QStringLiteral("imeout")) &&
                     mailLog[0].contains(QStringLiteral("received the whole mail")) &&
                     mailLog[0].contains(QStringLiteral("it may not have been delivered")),
                 qPrintable(mailLog.join(QLatin1Char('\n'))));
        QVERIFY(m_inst->leftPictures().isEmpty());
    }

    // The first customer's SMTP server stalls and the user presses Cancel of the send window: the
    // session ends at once, long before the timeout, that receiver failed and the run ends.
    void cancelEndsAStalledSmtpHandOver() {
        SmtpTestServer smtp;
        QVERIFY(smtp.isRunning());
        m_inst->useSmtp(smtp.port());
        m_inst->setIni(QStringLiteral("Mail"), QStringLiteral("Timeout"), QStringLiteral("120"));
        m_inst->data.text(QStringLiteral("UPDATE COPMA SET MA009 = 'stall@k001.tw' WHERE MA001 = 'K001'"));
        auto layout = m_inst->layout(SendWay::MailToCustomer);
        RecordingSendObserver observer;
        QString shownReceiver;
        observer.onPage = [&](int index, int count) {
            if (index != count || !shownReceiver.isEmpty())
                return;
            QTimer::singleShot(700, layout.get(), [&] {
                auto* window = layout->findComponent(QStringLiteral("frmVRSendOut"));
                auto* receiver =
                    window
                        ? qobject_cast<platform::Panel*>(window->findComponent(QStringLiteral("txtReceiver")))
                        : nullptr;
                auto* cancel =
                    window
                        ? qobject_cast<platform::Button*>(window->findComponent(QStringLiteral("btnCancel")))
                        : nullptr;
                shownReceiver = receiver ? receiver->caption() : QStringLiteral("no window");
                if (cancel)
                    QTest::mouseClick(cancel->widget(), Qt::LeftButton);
            });
        };
        layout->SetSendObserver(&observer);
        ShownDialogs dialogs;
        QElapsedTimer run;
        run.start();
        QVERIFY(layout->SendReport(1, 1, QString()));
        QVERIFY2(run.elapsed() < 60000, qPrintable(QString::number(run.elapsed())));
        QCOMPARE(shownReceiver, QStringLiteral("K001"));
        QVERIFY(smtp.received().isEmpty());
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 QStringList{QStringLiteral("K001 N Send e-Mail error!")});
        const QStringList mailLog = SendInstallation::alertLines(QStringLiteral("SendToMail"));
        QVERIFY2(mailLog.value(0).contains(QStringLiteral("was cancelled")),
                 qPrintable(mailLog.join(QLatin1Char('\n'))));
        QCOMPARE(m_inst->sendCounts(), (QList<qint64>{0, 0, 0}));
        QVERIFY(m_inst->leftPictures().isEmpty());
    }

    // The fax program of the first customer's fax never ends: it is stopped after the fax
    // setting's timeout, that receiver failed, and the second is faxed.
    void aHangingFaxProgramFailsOneReceiver() {
        QTcpServer faxServer;
        QVERIFY(faxServer.listen(QHostAddress::LocalHost));
        QTemporaryDir records;
        const QString record = records.filePath(QStringLiteral("sendfax.jsonl"));
        qputenv("SENDFAX_RECORD", record.toLocal8Bit());
        qputenv("SENDFAX_MODE", "hang");
        qputenv("SENDFAX_ONLY", "0223456789");
        const QString caption = QStringLiteral("Office(127.0.0.1:%1)").arg(faxServer.serverPort());
        m_inst->setIni(QStringLiteral("Fax"), QStringLiteral("Servers"), caption);
        m_inst->setIni(QStringLiteral("Fax"), QStringLiteral("SendFax"),
                       QStringLiteral(TEST_SUPPORT_DIR "/sendfax_recorder.py"));
        m_inst->setIni(QStringLiteral("Fax"), QStringLiteral("Timeout"), QStringLiteral("1"));
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        ShownDialogs dialogs;
        const bool sent = layout->SendReport(2, 1, caption);
        for (const char* name : {"SENDFAX_RECORD", "SENDFAX_MODE", "SENDFAX_ONLY"})
            qunsetenv(name);
        QVERIFY(sent);
        QVERIFY2(dialogs.texts.isEmpty(), qPrintable(dialogs.texts.join(QLatin1Char('\n'))));
        QFile f(record);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count('\n'), 2); // both were handed to the program
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N Send Fax error!"),
                              QStringLiteral("K002 Y Send Fax Complete !")}));
        QCOMPARE(m_inst->sendCounts(), (QList<qint64>{0, 0, 1}));
        const QStringList faxLog = SendInstallation::alertLines(QStringLiteral("SendToFax"));
        QVERIFY2(!faxLog.isEmpty() &&
                     faxLog[0].startsWith(QStringLiteral("Send Fax error! K001 02-2345-6789: ")) &&
                     faxLog[0].contains(QStringLiteral("did not finish within 1 seconds and was stopped")),
                 qPrintable(faxLog.join(QLatin1Char('\n'))));
        QVERIFY(m_inst->leftPictures().isEmpty());
    }
};

QTEST_MAIN(tst_StalledPeers)
#include "tst_stalledpeers.moc"
