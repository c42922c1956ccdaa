// Sending vouchers by fax through the installation's fax application: a recording sendfax on PATH
// with fax servers listening on loopback, or the spool when no server is set. What each customer
// is faxed, the send log with the hand-over's date and time, the send counts, and the failures.
#include "SendFixture.h"

#include "report/VRPreviewF.h"

#include "platform/components/Button.h"
#include "platform/components/MenuItem.h"
#include "platform/components/PopupMenu.h"
#include "platform/components/SpeedButton.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTimer>

namespace {

// Compared as a whole with the text of a send log row, so the blank before the exclamation mark
// counts. A row that ends with it carries the flag Y.
const QString Complete = QStringLiteral("Send Fax Complete !");
// The same text is expected in the send log row and as the first line of the SendToFax alert log.
const QString FaxMissing = QStringLiteral("Can not create application NrvFax!! Maybe have not registered!!");

// A port on loopback that nobody listens on.
quint16 closedPort() {
    // Listening without a port number lets the system pick a free one. It has to be read before
    // close(), because serverPort() returns 0 once the server no longer listens.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// The PATH entry, the two servers and the closed port serve the whole run, while init() builds a
// new installation and clears the record file for each test. A test sets up vouchers and ini
// values, runs SendReport() or the preview, then compares three traces: the recorded sendfax runs,
// the send log and the send counts.
class tst_SendByFax : public QObject {
    Q_OBJECT
    QTemporaryDir m_bin;
    // PATH as it was before initTestCase() put m_bin in front of it; cleanupTestCase() puts it
    // back.
    QByteArray m_path;
    std::unique_ptr<SendInstallation> m_inst;
    // Listening is enough for a connection to succeed, since the system completes it from the
    // backlog. No handler answers on it; the fax itself goes to the recording sendfax.
    QTcpServer m_office;
    QTcpServer m_branch;

    // Holds 0 until initTestCase() sets it. The data function that calls downAddress() may rely on
    // it, because QTest runs initTestCase() before any data function.
    quint16 m_closedPort = 0;
    QString downAddress() const { return QStringLiteral("127.0.0.1:%1").arg(m_closedPort); }
    QString officeCaption() const {
        return QStringLiteral("Office(127.0.0.1:%1)").arg(m_office.serverPort());
    }
    QString branchCaption() const {
        return QStringLiteral("Branch(127.0.0.1:%1)").arg(m_branch.serverPort());
    }
    // Several captions are separated by a semicolon, and the first is the default server. The
    // tests call this before the run starts.
    void useServers(const QString& servers) {
        m_inst->setIni(QStringLiteral("Fax"), QStringLiteral("Servers"), servers);
    }
    QString recordFile() const { return m_bin.filePath(QStringLiteral("sendfax.jsonl")); }
    // Reads one JSON object per line, in the order the sendfax processes wrote them. A missing
    // file gives an empty list, which is how the tests show that no process was started.
    QList<QJsonObject> sendfaxRuns() const {
        QList<QJsonObject> list;
        QFile f(recordFile());
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                // The line break at the end of the file leaves an empty last piece after the
                // split; counted, it would add a run that did not happen.
                if (!line.isEmpty())
                    list << QJsonDocument::fromJson(line).object();
            }
        }
        return list;
    }
    // Gives the recorded command line as strings, in order, so that a test can compare it by
    // position.
    static QStringList arguments(const QJsonObject& run) {
        QStringList args;
        for (const QJsonValue& a : run[QStringLiteral("args")].toArray())
            args << a.toString();
        return args;
    }

    // K001 gets two vouchers with three pages in all, O'K2 one voucher with one page. Just the
    // first customer's number can be changed: a test with a bad number then still has O'K2 to show
    // that the run goes on.
    void threeVouchersOfTwoCustomers(const QString& firstFax = QStringLiteral("02-2345-6789")) {
        m_inst->threeVouchersOfTwoCustomers(firstFax, QStringLiteral("buyer@k001.tw"),
                                            QStringLiteral("+886 (3) 1234-5678"));
    }
    QList<qint64> sendCounts() const { return m_inst->sendCounts(); }

private slots:
    // The recorder is linked under the name sendfax in a folder that goes to the front of PATH, so
    // a program started by that name is the recorder. Child processes inherit both variables set
    // here.
    void initTestCase() {
        QVERIFY(QFile::link(QStringLiteral(TEST_SUPPORT_DIR "/sendfax_recorder.py"),
                            m_bin.filePath(QStringLiteral("sendfax"))));
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit() + ':' + m_path);
        qputenv("SENDFAX_RECORD", recordFile().toLocal8Bit());
        QVERIFY(m_office.listen(QHostAddress::LocalHost));
        QVERIFY(m_branch.listen(QHostAddress::LocalHost));
        // Taken after both servers hold their ports, so it cannot be one of theirs.
        m_closedPort = closedPort();
    }
    void cleanupTestCase() {
        qputenv("PATH", m_path);
        qunsetenv("SENDFAX_RECORD");
    }
    // Removing the record makes sendfaxRuns() count from zero. The mode is cleared here too,
    // because a test that sets it may leave it set, and a failed check returns from the test
    // before any line that would clear it.
    void init() {
        QFile::remove(recordFile());
        qunsetenv("SENDFAX_MODE");
        m_inst = std::make_unique<SendInstallation>();
    }
    // The layout is a local of the test and is already destroyed at this point, so it does not
    // outlive the installation that made it.
    void cleanup() { m_inst.reset(); }

    void eachCustomerIsFaxedItsOwnPages() {
        threeVouchersOfTwoCustomers();
        useServers(officeCaption() + QLatin1Char(';') + branchCaption());
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(2, 1, officeCaption()));
        // Faxed pages come out at 200 dpi, as the spool test measures, yet the layout has to stand
        // at 96 once the run is over.
        QCOMPARE(layout->Resolution, 96);

        const QList<QJsonObject> runs = sendfaxRuns();
        // One sendfax process per receiver, not per page: four pages make two runs.
        QCOMPARE(runs.size(), 2);
        const QList<SendLogRow> rows = m_inst->sendLog();
        QCOMPARE(SendInstallation::summaries(rows),
                 (QStringList{QStringLiteral("K001 Y ") + Complete, QStringLiteral("O'K2 Y ") + Complete}));
        const QStringList keys = {QStringLiteral("K001"), QStringLiteral("O'K2")};
        // Separators are dropped and a leading plus is kept: 02-2345-6789 becomes 0223456789, and
        // +886 (3) 1234-5678 becomes +886312345678.
        const QStringList dials = {QStringLiteral("0223456789"), QStringLiteral("+886312345678")};
        const QList<int> pages = {3, 1};
        for (int i = 0; i < 2; ++i) {
            // Runs and log rows are paired by index, which holds because receivers are handled one
            // after the other and both lists were checked to have two entries.
            const QStringList args = arguments(runs[i]);
            // The tag tells the database and the moment of the hand-over the send log records.
            const QString tag = QStringLiteral("SDTest|") + rows[i].date + QLatin1Char('|') + rows[i].time;
            // The first ten arguments are options and their values; the picture files follow. The
            // server stands at index 3, which thePreviewSendsToTheServerChosen() relies on. For
            // K001 the value after -i reads K001|SDTest|date|time.
            QCOMPARE(args.mid(0, 10),
                     (QStringList{"-n", "-m", "-h", QStringLiteral("127.0.0.1:%1").arg(m_office.serverPort()),
                                  "-o", "KT", "-i", keys[i] + QLatin1Char('|') + tag, "-d", dials[i]}));
            const QJsonArray files = runs[i][QStringLiteral("files")].toArray();
            QCOMPARE(files.size(), pages[i]);
            // The recorder noted these details while the pictures existed. They could not be read
            // from disk here, as the run has to leave no pictures behind.
            for (const QJsonValue& f : files) {
                QCOMPARE(f[QStringLiteral("head")].toString(), QStringLiteral("49492a00")); // TIFF
                QVERIFY2(f[QStringLiteral("path")].toString().endsWith(QStringLiteral(".tif")),
                         qPrintable(f[QStringLiteral("path")].toString()));
            }
        }
        // K001's last picture is the single page of its second voucher, 0002, so both vouchers
        // travel in one fax and in voucher order.
        QVERIFY(arguments(runs[0]).last().endsWith(QStringLiteral("ZEZE02_A1_0002_1.tif")));
        QCOMPARE(rows[0].date, rows[0].createDate);
        // One count per page sent, listed by voucher: 0001 has two pages, 0002 and 0003 one each.
        // The sum of 4 matches the 3 + 1 files above.
        QCOMPARE(sendCounts(), (QList<qint64>{2, 1, 1}));
        QVERIFY2(m_inst->leftPictures().isEmpty(), qPrintable(m_inst->leftPictures().join(' ')));
        QVERIFY(layout->enabled());
    }

    void spooledFaxesHoldEachReceiversPagesAtFaxResolution() {
        threeVouchersOfTwoCustomers();
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        // With no server set the one server is the spool at 127.0.0.1, the fax application's default.
        QVERIFY(layout->SendReport(2, 1, QStringLiteral("Spool(127.0.0.1)")));
        const QDir spool(LayoutInstallation::native(QStringLiteral("C:\\ERP\\C_DATA\\FAXSPOOL\\")));
        // Sorting by name has to give the order of the hand-over, since jobs[0] is taken to be
        // K001's and jobs[1] O'K2's.
        const QStringList jobs = spool.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(jobs.size(), 2);
        const QStringList keys = {QStringLiteral("K001"), QStringLiteral("O'K2")};
        QList<int> seen;
        for (int i = 0; i < jobs.size(); ++i) {
            const QDir job(spool.filePath(jobs[i]));
            platform::IniFile ini(job.filePath(QStringLiteral("job.ini")));
            QCOMPARE(ini.ReadString(QStringLiteral("Job"), QStringLiteral("Receiver"), QString()), keys[i]);
            const qint64 files = ini.ReadInteger(QStringLiteral("Job"), QStringLiteral("Files"), 0);
            // The number under Job tells how many entries the Files section has; they are keyed
            // from 1, so the loop runs up to and including that number.
            for (int f = 1; f <= files; ++f) {
                const QString name = ini.ReadString(QStringLiteral("Files"), QString::number(f), QString());
                const DecodedTiff tiff = decodeTiff(job.filePath(name));
                QVERIFY2(tiff.ok, qPrintable(name));
                QCOMPARE(tiff.compression, uint16_t(COMPRESSION_CCITTFAX4));
                // 8.5 by 11 inches at 200 dpi gives 1700 by 2200 dots. A page drawn at the
                // layout's usual 96 would be 816 by 1056.
                QCOMPARE(QSize(int(tiff.width), int(tiff.height)), QSize(1700, 2200)); // Letter at 200 dpi
                // The code drawn into the page gives its page number, and PageVouchers tells whose
                // voucher that page shows. For a number it does not hold, value() returns a
                // default entry whose customer does not match, so the comparison fails.
                const int page = PageCode::read(tiff.image, 200);
                QCOMPARE(layout->PageVouchers.value(page).customer, keys[i]);
                seen << page;
            }
        }
        // Pages collected over both jobs: none is missing, doubled or out of order. 1 to 3 are
        // K001's, 4 is O'K2's.
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4}));
        QVERIFY(sendfaxRuns().isEmpty());
        // Kept in the spool is not sent: the rows say so and nothing counts as sent yet.
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 O Send Fax written to the spool !"),
                              QStringLiteral("O'K2 O Send Fax written to the spool !")}));
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(observer.logged, QStringList());
    }

    // In each row the one expected sendfax run is that of O'K2; for K001 no process may be started
    // at all.
    void aFaxThatCannotGoFailsThatReceiverOnly_data() {
        QTest::addColumn<QString>("fax");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("sendfaxRuns");
        QTest::newRow("no fax number") << ""
                                       << "Not assign fax number!" << 1;
        // Hyphens in a number are dropped, as in 02-2345-6789, but these characters have to make
        // the number invalid: nothing may be dialled from what is left of it.
        QTest::newRow("shell characters in the number") << "02-1234; rm -rf ~"
                                                        << "Send Fax error!" << 1;
        // Handed on as it is, such a value could be read by the fax program as an option instead
        // of a number.
        QTest::newRow("a leading -") << "-d 0912"
                                     << "Send Fax error!" << 1;
        QTest::newRow("a | in the number") << "02-1234|buyer@k001.tw"
                                           << "Send Fax error!" << 1;
    }
    void aFaxThatCannotGoFailsThatReceiverOnly() {
        QFETCH(QString, fax);
        QFETCH(QString, message);
        QFETCH(int, sendfaxRuns);
        threeVouchersOfTwoCustomers(fax);
        useServers(officeCaption());
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        // True says that a run took place, not that every fax went out. What became of a receiver
        // is read from the send log.
        QVERIFY(layout->SendReport(2, 1, officeCaption()));
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N ") + message, QStringLiteral("O'K2 Y ") + Complete}));
        // The fetched number has the same name as the member function and hides it, hence the
        // explicit this.
        QCOMPARE(this->sendfaxRuns().size(), sendfaxRuns);
        // Vouchers 0001 and 0002 belong to the failed K001 and stay at 0; only O'K2's single page
        // counts.
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 1}));
        QVERIFY(m_inst->leftPictures().isEmpty());
    }

    void aFaxServerThatRefusesCountsNothing() {
        threeVouchersOfTwoCustomers();
        useServers(officeCaption());
        // The recorder still writes its record in this mode, so both attempts show up below
        // although both fail. init() clears the variable for the next test.
        qputenv("SENDFAX_MODE", "fail");
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(2, 1, officeCaption()));
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N Send Fax error!"),
                              QStringLiteral("O'K2 N Send Fax error!")}));
        QCOMPARE(sendfaxRuns().size(), 2);
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        const QStringList faxLog = SendInstallation::alertLines(QStringLiteral("SendToFax"));
        // The alert line quotes the number as it was entered, with hyphens, not the form that is
        // dialled. value(0) gives an empty string when the log has no line, so the check fails
        // with a message instead of stopping the program.
        QVERIFY2(faxLog.value(0).startsWith(QStringLiteral("Send Fax error! K001 02-2345-6789: ")) &&
                     faxLog.value(0).contains(QStringLiteral("Unable to contact server")),
                 qPrintable(faxLog.join('\n')));
    }

    void anUnreachableServerIsLoggedForEachReceiver_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        const QString down = downAddress();
        // 127.0.0.1 asks for the default server: here the first of the list, which is down.
        QTest::newRow("127.0.0.1") << "Local(127.0.0.1)"
                                   << "Can not connect Fax Server:127.0.0.1 ,Maybe Socket not ready!!";
        QTest::newRow("no caption: the default")
            << ""
            << "Can not connect Fax Server:127.0.0.1 ,Maybe Socket not ready!!";
        // With a named server the comma follows the address directly, while the text for the
        // default server has a blank before it. Both are compared exactly.
        QTest::newRow("a server of the list")
            << QStringLiteral("Down(%1)").arg(down)
            << QStringLiteral("Can not connect Fax Server:%1,Maybe Socket not ready!!").arg(down);
    }
    void anUnreachableServerIsLoggedForEachReceiver() {
        QFETCH(QString, caption);
        QFETCH(QString, message);
        threeVouchersOfTwoCustomers();
        useServers(QStringLiteral("Down(%1)").arg(downAddress()));
        // A low limit keeps the two attempts short should the connection not be refused at once.
        m_inst->setIni(QStringLiteral("Fax"), QStringLiteral("ConnectTimeout"), QStringLiteral("1"));
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(2, 1, caption));
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N ") + message, QStringLiteral("O'K2 N ") + message}));
        QVERIFY(SendInstallation::alertLines(QStringLiteral("SendToFax")).contains(message));
        // The connection is tried before the fax program is started, so a server that is down
        // leaves no recorded run.
        QVERIFY(sendfaxRuns().isEmpty());
        QVERIFY(m_inst->leftPictures().isEmpty());
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(layout->Resolution, 96);
    }

    // A fax application with only the members the module calls, whose server cannot be reached: the
    // same connection text for each receiver.
    void anUnreachableServerOfAPlainFaxApplication() {
        threeVouchersOfTwoCustomers();
        // The members the module calls, nothing more.
        struct PlainObject : platform::DispatchObject {
            // The using-declaration after it makes addMethod public in this struct, so that the
            // factory below can call it from outside.
            explicit PlainObject(const QString& name) : DispatchObject(name) {}
            using DispatchObject::addMethod;
        };
        // The factory's application has one method, SendFax, which returns a job. The job's
        // ConnectFaxServer answers a bare false without any error text, so the message expected
        // below has to be built by the caller from the caption's address.
        platform::ProgIdRegistry::instance().add(QStringLiteral("NRVFAX.APP"), [] {
            auto app = std::make_shared<PlainObject>(QStringLiteral("NRVFAX.APP"));
            app->addMethod(QStringLiteral("SendFax"), [](platform::VariantArgs&) {
                auto job = std::make_shared<PlainObject>(QStringLiteral("FaxJob"));
                job->addMethod(QStringLiteral("ConnectFaxServer"),
                               [](platform::VariantArgs&) { return platform::Variant(false); });
                for (const char* name : {"AddFaxFile", "SendFax", "DisconnectFaxServer"})
                    job->addMethod(QLatin1String(name),
                                   [](platform::VariantArgs&) { return platform::Variant(); });
                return platform::Variant(platform::AutomationPtr(job));
            });
            return app;
        });
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        // The host name need not resolve, because the job's ConnectFaxServer ignores its
        // arguments.
        QVERIFY(layout->SendReport(2, 1, QStringLiteral("Office(fax1.corvane.test)")));
        const QString message =
            QStringLiteral("Can not connect Fax Server:fax1.corvane.test,Maybe Socket not ready!!");
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 (QStringList{QStringLiteral("K001 N ") + message, QStringLiteral("O'K2 N ") + message}));
        QVERIFY(m_inst->leftPictures().isEmpty());
    }

    void withoutTheFaxApplicationTheRunEnds() {
        threeVouchersOfTwoCustomers();
        platform::ProgIdRegistry::instance().remove(QStringLiteral("NRVFAX.APP"));
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(2, 1, officeCaption()));
        // One row, not two: a missing application ends the run at the first receiver, whereas a
        // server that cannot be reached is logged for each.
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 QStringList{QStringLiteral("K001 N ") + FaxMissing});
        QCOMPARE(SendInstallation::alertLines(QStringLiteral("SendToFax")).value(0), FaxMissing);
        QCOMPARE(layout->Resolution, 96);
        QVERIFY(layout->enabled());
        QVERIFY(!layout->findComponent(QStringLiteral("frmVRSendOut")));
    }

    void cancelWhileHandingOverSendsNothing() {
        threeVouchersOfTwoCustomers();
        useServers(officeCaption());
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        QStringList progress;
        // Called for each page handed over. A QVERIFY in here leaves the lambda only, so the
        // checks after SendReport() still run.
        observer.onFaxPage = [&](int index, int count) {
            auto* window = layout->findComponent(QStringLiteral("frmVRSendOut"));
            QVERIFY(window);
            auto* cancel =
                qobject_cast<platform::Button*>(window->findComponent(QStringLiteral("btnCancel")));
            progress << QStringLiteral("%1/%2").arg(index).arg(count);
            // mouseClick() delivers the event before it returns, so the cancel is already known
            // when the run goes on from page 1 of 3. Page 2 must then not be reported.
            if (index == 1)
                QTest::mouseClick(cancel->widget(), Qt::LeftButton);
        };
        layout->SetSendObserver(&observer);
        QVERIFY(layout->SendReport(2, 1, officeCaption()));
        QCOMPARE(progress, QStringList{QStringLiteral("1/3")});
        QVERIFY(sendfaxRuns().isEmpty());
        // Cancelling before the fax program is started leaves no row at all; compare the next
        // test, where the program already runs and K001 gets a failed one.
        QVERIFY(m_inst->sendLog().isEmpty());
        QVERIFY2(m_inst->leftPictures().isEmpty(), qPrintable(m_inst->leftPictures().join(' ')));
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        QCOMPARE(layout->Resolution, 96);
    }

    // A fax program that hangs while it hands the fax over: the window's Cancel stops it at once,
    // long before the timeout, the receiver failed and the run ends.
    void cancelStopsAHangingFaxProgram() {
        threeVouchersOfTwoCustomers();
        useServers(officeCaption());
        // Set far above the limit checked below, so that a run ended by the timeout instead of by
        // Cancel fails the test.
        m_inst->setIni(QStringLiteral("Fax"), QStringLiteral("Timeout"), QStringLiteral("120"));
        qputenv("SENDFAX_MODE", "hang");
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        RecordingSendObserver observer;
        observer.onFaxPage = [&](int index, int count) {
            // Waits for the last page, 3/3 for K001. A click on an earlier page would repeat the
            // test before, where the program is not started.
            if (index != count)
                return;
            // The callback has to return before the program can start, so the click comes from a
            // timer that fires while the run waits for it. The inner lambda uses layout but must
            // not use index or count, which are gone by then.
            QTimer::singleShot(500, layout.get(), [&] {
                auto* window = layout->findComponent(QStringLiteral("frmVRSendOut"));
                auto* cancel =
                    window
                        ? qobject_cast<platform::Button*>(window->findComponent(QStringLiteral("btnCancel")))
                        : nullptr;
                if (cancel)
                    QTest::mouseClick(cancel->widget(), Qt::LeftButton);
            });
        };
        layout->SetSendObserver(&observer);
        QElapsedTimer run;
        run.start();
        QVERIFY(layout->SendReport(2, 1, officeCaption()));
        QVERIFY2(run.elapsed() < 60000, qPrintable(QString::number(run.elapsed())));
        qunsetenv("SENDFAX_MODE");
        QCOMPARE(SendInstallation::summaries(m_inst->sendLog()),
                 QStringList{QStringLiteral("K001 N Send Fax error!")});
        const QList<QJsonObject> runs = sendfaxRuns();
        QCOMPARE(runs.size(), 1);
        // On Linux this entry exists as long as the process runs or has not been waited for, so
        // the check covers both ending the program and collecting it.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(runs[0][QStringLiteral("pid")].toInt())));
        QVERIFY2(
            SendInstallation::alertLines(QStringLiteral("SendToFax"))
                .join(QLatin1Char('\n'))
                .contains(QStringLiteral("was cancelled")),
            qPrintable(SendInstallation::alertLines(QStringLiteral("SendToFax")).join(QLatin1Char('\n'))));
        QCOMPARE(sendCounts(), (QList<qint64>{0, 0, 0}));
        QVERIFY(m_inst->leftPictures().isEmpty());
    }

    void thePreviewSendsToTheServerChosen_data() {
        QTest::addColumn<int>("item"); // -1: the fax button itself
        QTest::addColumn<QString>("server");
        QTest::newRow("the fax button: the first server") << -1 << "office";
        QTest::newRow("the second server's item") << 1 << "branch";
    }
    void thePreviewSendsToTheServerChosen() {
        QFETCH(int, item);
        QFETCH(QString, server);
        threeVouchersOfTwoCustomers();
        useServers(officeCaption() + QLatin1Char(';') + branchCaption());
        auto layout = m_inst->layout(SendWay::FaxToCustomer);
        layout->SetSendModes(2);
        QStringList menu;
        QTimer forPreview;
        forPreview.setInterval(5);
        // ShowPreview() returns after the modal window is closed, so the test works from a timer
        // that fires inside the window's event loop.
        QObject::connect(&forPreview, &QTimer::timeout, [&] {
            auto* preview =
                qobject_cast<TfrmVRPreview*>(layout->findComponent(QStringLiteral("frmVRPreview")));
            // The window can exist before it is shown modally; until then the timer just tries
            // again.
            if (!preview || !preview->isModal())
                return;
            // Stopped before the click, because sending handles events itself and the timer would
            // otherwise fire again in the middle of the run.
            forPreview.stop();
            for (platform::MenuItem* i : preview->PopupMenuSendFax->items()->items())
                menu << i->caption();
            if (item < 0)
                preview->btnFax->click();
            else
                preview->PopupMenuSendFax->item(item)->click();
            preview->close();
        });
        forPreview.start();
        layout->ShowPreview();
        // The menu lists the servers in ini order with their full captions. It is compared out
        // here because a failed check inside the lambda would not end the test.
        QCOMPARE(menu, (QStringList{officeCaption(), branchCaption()}));
        const quint16 port =
            server == QLatin1String("office") ? m_office.serverPort() : m_branch.serverPort();
        const QList<QJsonObject> runs = sendfaxRuns();
        QCOMPARE(runs.size(), 2);
        for (const QJsonObject& run : runs)
            QCOMPARE(arguments(run).value(3), QStringLiteral("127.0.0.1:%1").arg(port));
        QCOMPARE(layout->OutputMode, 2);
        QCOMPARE(sendCounts(), (QList<qint64>{2, 1, 1}));
    }
};

// Supplies main() with the QApplication that the windows need. The moc include after it is
// required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(tst_SendByFax)
#include "tst_sendbyfax.moc"
