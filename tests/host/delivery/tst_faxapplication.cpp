// The fax application object as the preview and the delivery drive it, with a recording sendfax on
// PATH and fax servers that listen on loopback.
#include "DeliveryTestInstallation.h"

#include "host/delivery/DeliveryError.h"
#include "host/delivery/DeliveryObjects.h"
#include "host/delivery/FaxSubmission.h"
#include "platform/automation/ProgIdRegistry.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

#include <csignal>

using platform::Variant;

namespace {

// Creation goes through the ProgID registry, so the delivery objects have to be registered first,
// which init does for each test. The configured server list is checked by this call: a malformed
// entry makes it throw.
Variant newFaxApplication() {
    return Variant(platform::CreateAutomationObject(QStringLiteral("NRVFAX.APP")));
}

// The server list as the preview reads it: index, name and address by reference.
QStringList serverCaptions(const Variant& app) {
    platform::invoke(app, QStringLiteral("RefreshFaxServerInfo"));
    const qint64 count = app.toObject()->property(QStringLiteral("FaxServerCount")).toInteger();
    QStringList captions;
    for (int i = 0; i < count; ++i) {
        // Fresh variables for each index, passed by reference: the call fills them in, and its
        // return value is not used.
        Variant name;
        Variant address;
        platform::invoke(app, QStringLiteral("GetFaxServerInfo"),
                         {i, Variant::reference(name), Variant::reference(address)});
        // The caption has the same shape as an entry in the Servers setting, for example
        // Office(fax1.corvane.test), so tests can compare it with the configured text.
        captions.append(name.toText() + QLatin1Char('(') + address.toText() + QLatin1Char(')'));
    }
    return captions;
}

// The length 4 is given because the header ends in a NUL byte, where a plain C string would stop
// after three. The page is 204 bytes and the second 304, so size and filling tell them apart.
const QByteArray TiffPage1 = QByteArray("II*\0", 4) + QByteArray(200, '\x11');
const QByteArray TiffPage2 = QByteArray("II*\0", 4) + QByteArray(300, '\x22');

} // namespace

class tst_FaxApplication : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listsTheConfiguredServers_data();
    void listsTheConfiguredServers();
    void refusesAMalformedServerList_data();
    void refusesAMalformedServerList();
    void handsTheFaxToSendfaxAsAnArgumentList();
    void handsTheFaxToTheProgramsDefaultServer();
    void connectsTheServerTheAddressNames_data();
    void connectsTheServerTheAddressNames();
    void doesNotConnectUnknownOrSilentServers();
    void checksTheFaxNumber_data();
    void checksTheFaxNumber();
    void refusesControlCharactersInItsTexts_data();
    void refusesControlCharactersInItsTexts();
    void reportsWhatSendfaxSaysWhenItFails();
    void stopsASendfaxThatHangs();
    void spoolsTheJobWhenNoServerIsSet();
    void refusesToSendWithoutConnectionOrPages();
    void runsTheProgramTheSettingNames();

private:
    // Holds the sendfax link for the whole run, because PATH points into this folder from
    // initTestCase on.
    QTemporaryDir m_bin;
    // Replaced by init before each test, so settings, pages, spool and recorded calls do not carry
    // over from one test to the next.
    std::unique_ptr<DeliveryTestInstallation> m_inst;
    // Both servers just listen and no test takes a connection from them. An open port is enough
    // for ConnectFaxServer to succeed.
    QTcpServer m_office;
    QTcpServer m_branch;
    QString m_page1;
    QString m_page2;

    QString recordFile() const { return m_inst->path(QStringLiteral("sendfax.jsonl")); }
    // Reads one JSON object per line and skips the empty piece after the last line break. A
    // missing file gives an empty list, which is how tests show that sendfax was not started at
    // all.
    QList<QJsonObject> records() const {
        QList<QJsonObject> list;
        QFile f(recordFile());
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                if (!line.isEmpty())
                    list.append(QJsonDocument::fromJson(line).object());
            }
        }
        return list;
    }
    // The port is chosen by the system when the server starts to listen, so the address is valid
    // only after initTestCase. Office is numeric while Branch uses a host name, which gives the
    // upper-case lookup some letters to work on.
    QString officeAddress() const { return QStringLiteral("127.0.0.1:%1").arg(m_office.serverPort()); }
    QString branchAddress() const { return QStringLiteral("localhost:%1").arg(m_branch.serverPort()); }
    // Configures Office first and Branch second; tests for the default server depend on that
    // order. The setting is written before the objects are registered again, and a test has to
    // call this before it creates its job.
    void useServers() {
        m_inst->set(QStringLiteral("Fax"), QStringLiteral("Servers"),
                    QStringLiteral("Office(%1); Branch(%2)").arg(officeAddress(), branchAddress()));
        delivery::registerDeliveryObjects(m_inst->installation());
    }
    // A job connected to the address with both pages added, ready for SendFax.
    Variant connectedJob(const QString& address) {
        // SendFax on the application, without arguments, returns a new job. The method of the same
        // name on the job is the one that sends.
        const Variant job = platform::invoke(newFaxApplication(), QStringLiteral("SendFax"));
        Variant a(address);
        // A refused connection is just logged and the pages are still added, so the calling test
        // fails at its own check with the reason already in the output.
        if (!platform::invoke(job, QStringLiteral("ConnectFaxServer"), {Variant::reference(a)}).toBool())
            qWarning("connect failed: %s",
                     qPrintable(job.toObject()->property(QStringLiteral("LastError")).toText()));
        // The order of these two calls is the order of the pages in the argument list and in the
        // spool folder.
        platform::invoke(job, QStringLiteral("AddFaxFile"), {m_page1});
        platform::invoke(job, QStringLiteral("AddFaxFile"), {m_page2});
        return job;
    }
    // Number and receiver go by reference, user DS and the tag by value. The result depends on the
    // server: the job number from sendfax, or the path of the job folder when the spool is used.
    static Variant sendFax(const Variant& job, const QString& number,
                           const QString& receiver = QStringLiteral("C001"),
                           const QString& tag = QStringLiteral("SDTest|20240102|10:11:12")) {
        Variant n(number);
        Variant r(receiver);
        return platform::invoke(job, QStringLiteral("SendFax"),
                                {Variant::reference(n), Variant::reference(r), QStringLiteral("DS"), tag});
    }
};

void tst_FaxApplication::initTestCase() {
    // The link name matters: the recorder is found because it appears in this folder as sendfax.
    QVERIFY(QFile::link(QStringLiteral(TEST_SUPPORT_DIR "/sendfax_recorder.py"),
                        m_bin.filePath(QStringLiteral("sendfax"))));
    // Placed in front of the old PATH so that the recorder wins over a sendfax installed on the
    // machine.
    qputenv("PATH", (m_bin.path() + QLatin1Char(':') + qEnvironmentVariable("PATH")).toLocal8Bit());
    // No port is given, so the system picks a free one and parallel test runs do not collide.
    QVERIFY(m_office.listen(QHostAddress::LocalHost));
    QVERIFY(m_branch.listen(QHostAddress::LocalHost));
}

void tst_FaxApplication::init() {
    m_inst = std::make_unique<DeliveryTestInstallation>();
    // The recorder inherits this variable and writes into the new installation, so each test
    // starts with no recorded calls.
    qputenv("SENDFAX_RECORD", recordFile().toLocal8Bit());
    // Clears a fail or hang mode that an earlier test set, even if that test ended early.
    qunsetenv("SENDFAX_MODE");
    // A page name with shell characters: it must reach sendfax as one argument, unchanged.
    m_page1 = m_inst->writeFile(QStringLiteral("ZEZE02_A1 0001_1; rm -rf ~ $(id) `id`.tif"), TiffPage1);
    m_page2 = m_inst->writeFile(QStringLiteral("ZEZE02_A1_0001_2.tif"), TiffPage2);
    // No servers are configured at this point, so a test that adds none works with the spool.
    delivery::registerDeliveryObjects(m_inst->installation());
}

// Also runs after a failed test. The objects are unregistered here while their installation still
// exists; the next init replaces it.
void tst_FaxApplication::cleanup() {
    delivery::unregisterDeliveryObjects();
}

void tst_FaxApplication::listsTheConfiguredServers_data() {
    QTest::addColumn<QString>("servers");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("none: the fax program's default") << "" << QStringList{"Default(127.0.0.1)"};
    QTest::newRow("two") << "Office(fax1.corvane.test);Branch(10.1.2.3:4560)"
                         << QStringList{"Office(fax1.corvane.test)", "Branch(10.1.2.3:4560)"};
    QTest::newRow("blanks and an empty entry")
        << " 台北總公司 (fax1.corvane.test) ;; Branch(fax2) ;"
        << QStringList{"台北總公司(fax1.corvane.test)", "Branch(fax2)"};
}

void tst_FaxApplication::listsTheConfiguredServers() {
    QFETCH(QString, servers);
    QFETCH(QStringList, captions);
    // Set after init has registered the objects: an application created afterwards must still see
    // the new list.
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("Servers"), servers);
    const Variant app = newFaxApplication();
    QCOMPARE(serverCaptions(app), captions);
    Variant name;
    Variant address;
    // Indexes start at 0, so the number of captions is the first index past the end. With two
    // servers, index 2 must throw and not return empty texts.
    QVERIFY_THROWS_EXCEPTION(
        delivery::FaxError,
        platform::invoke(app, QStringLiteral("GetFaxServerInfo"),
                         {int(captions.size()), Variant::reference(name), Variant::reference(address)}));
}

void tst_FaxApplication::refusesAMalformedServerList_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("no parentheses") << "Office";
    QTest::newRow("no host") << "Office()";
    QTest::newRow("no name") << "(fax1)";
    // A host that begins with a minus could be read by sendfax as another option.
    QTest::newRow("option as host") << "Office(-hfax1)";
    QTest::newRow("shell characters") << "Office(fax1$(id))";
    QTest::newRow("blank in the host") << "Office(fax 1)";
    // The highest TCP port is 65535.
    QTest::newRow("port out of range") << "Office(fax1:99999)";
    // The end of this entry, (fax1), is well formed on its own; the extra parenthesis in the name
    // alone makes it wrong.
    QTest::newRow("parenthesis in the name") << "Off(ice(fax1)";
}

void tst_FaxApplication::refusesAMalformedServerList() {
    QFETCH(QString, entry);
    // A valid entry comes first, so the test also shows that one bad entry rejects the whole list
    // and is not skipped.
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("Servers"), QStringLiteral("Good(fax0);") + entry);
    try {
        newFaxApplication();
        QFAIL("a malformed server list was taken");
    } catch (const platform::AutomationError& e) {
        // The message must quote the entry as it was typed, so that the user can find it in a long
        // list.
        QVERIFY2(e.text().contains(entry), qPrintable(e.text()));
    }
}

void tst_FaxApplication::handsTheFaxToSendfaxAsAnArgumentList() {
    useServers();
    const Variant job = connectedJob(officeAddress());
    // Blanks, parentheses and hyphens are removed for dialling and the leading plus is kept: the
    // argument after -d below is +886223456789.
    QCOMPARE(sendFax(job, QStringLiteral("+886 (2) 2345-6789")).toText(), QStringLiteral("42"));
    platform::invoke(job, QStringLiteral("DisconnectFaxServer"));

    const QList<QJsonObject> calls = records();
    QCOMPARE(calls.size(), 1);
    // The full list is compared, so order and count are fixed: the server follows -h at index 3,
    // the number is third from the end, and the pages come last. Receiver and tag are joined with
    // a bar into the one argument after -i. The first page name stays a single element despite its
    // blanks and shell characters.
    QCOMPARE(calls[0][QStringLiteral("args")].toArray().toVariantList(),
             (QVariantList{"-n", "-m", "-h", officeAddress(), "-o", "DS", "-i",
                           "C001|SDTest|20240102|10:11:12", "-d", "+886223456789", m_page1, m_page2}));
    // Shows that the files could be read while sendfax ran: the first has its 204 bytes, and the
    // second starts with the four header bytes, NUL included.
    const QJsonArray files = calls[0][QStringLiteral("files")].toArray();
    QCOMPARE(files[0].toObject()[QStringLiteral("size")].toInt(), TiffPage1.size());
    QCOMPARE(files[1].toObject()[QStringLiteral("head")].toString(), QStringLiteral("49492a00"));
}

// Without a server list and without a spool the fax goes to the fax program's own default server:
// no -h, and the job is handed over, not kept.
void tst_FaxApplication::handsTheFaxToTheProgramsDefaultServer() {
    const Variant app = newFaxApplication();
    QCOMPARE(serverCaptions(app), QStringList{QStringLiteral("Default(127.0.0.1)")});
    const Variant job = connectedJob(QStringLiteral("127.0.0.1"));
    QCOMPARE(sendFax(job, QStringLiteral("0223456789")).toText(), QStringLiteral("42"));
    QVERIFY(!job.toObject()->property(QStringLiteral("Queued")).toBool());
    const QList<QJsonObject> calls = records();
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0][QStringLiteral("args")].toArray().toVariantList(),
             (QVariantList{"-n", "-m", "-o", "DS", "-i", "C001|SDTest|20240102|10:11:12", "-d", "0223456789",
                           m_page1, m_page2}));
    QVERIFY(!QFileInfo::exists(m_inst->path(QStringLiteral("C_DATA/FAXSPOOL"))));
}

void tst_FaxApplication::connectsTheServerTheAddressNames_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("branch");
    QTest::newRow("empty: the first server") << "" << false;
    QTest::newRow("127.0.0.1: the first server") << "127.0.0.1" << false;
    // The word second is a marker that the test replaces with the address of Branch.
    QTest::newRow("the second by its address") << "second" << true;
}

void tst_FaxApplication::connectsTheServerTheAddressNames() {
    QFETCH(QString, address);
    QFETCH(bool, branch);
    useServers();
    // The address is passed in upper case, as LOCALHOST with the port, and must still match. The
    // recorded argument is then compared with the configured lower-case spelling.
    const Variant job =
        connectedJob(address == QLatin1String("second") ? branchAddress().toUpper() : address);
    sendFax(job, QStringLiteral("0223456789"));
    QCOMPARE(records().size(), 1);
    QCOMPARE(records()[0][QStringLiteral("args")].toArray().at(3).toString(),
             branch ? branchAddress() : officeAddress());
}

void tst_FaxApplication::doesNotConnectUnknownOrSilentServers() {
    // Listening and closing again yields a port number on which this test no longer listens.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 silentPort = closed.serverPort();
    closed.close();
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("Servers"),
                QStringLiteral("Office(%1);Silent(127.0.0.1:%2)").arg(officeAddress()).arg(silentPort));
    // Limits the wait for the silent server to two seconds.
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("ConnectTimeout"), QStringLiteral("2"));
    const Variant job = platform::invoke(newFaxApplication(), QStringLiteral("SendFax"));
    // Both addresses are tried on the same job. The first is not in the list, the second is listed
    // but does not respond; each must give false and a reason in LastError.
    for (const QString& address :
         {QStringLiteral("fax9.corvane.test"), QStringLiteral("127.0.0.1:%1").arg(silentPort)}) {
        Variant a(address);
        QVERIFY2(!platform::invoke(job, QStringLiteral("ConnectFaxServer"), {Variant::reference(a)}).toBool(),
                 qPrintable(address));
        QVERIFY(!job.toObject()->property(QStringLiteral("LastError")).toText().isEmpty());
        // With a page present, the missing connection is what is left to make SendFax throw.
        platform::invoke(job, QStringLiteral("AddFaxFile"), {m_page1});
        QVERIFY_THROWS_EXCEPTION(delivery::FaxError, sendFax(job, QStringLiteral("0223456789")));
    }
    QVERIFY(records().isEmpty());
}

void tst_FaxApplication::checksTheFaxNumber_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("dial"); // empty: refused
    QTest::newRow("digits") << "0223456789"
                            << "0223456789";
    QTest::newRow("separators") << " (02) 2345-6789 "
                                << "0223456789";
    QTest::newRow("international") << "+1 (415) 555-1212"
                                   << "+14155551212";
    // A hyphen is accepted as a separator inside a number, but not at its start, where it would
    // look like an option.
    QTest::newRow("leading minus") << "-d0223456789"
                                   << "";
    QTest::newRow("option in the middle") << "02 -h evil"
                                          << "";
    QTest::newRow("command substitution") << "$(reboot)"
                                          << "";
    QTest::newRow("back quotes") << "0223`id`"
                                 << "";
    QTest::newRow("semicolon") << "0223; rm -rf /"
                               << "";
    QTest::newRow("line break") << "0223\n456"
                                << "";
    QTest::newRow("letters") << "02-CALL-NOW"
                             << "";
    QTest::newRow("plus only") << "+"
                               << "";
    QTest::newRow("plus inside") << "02+23"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    // These count as digits in Unicode, so a check with QChar::isDigit would let them through.
    // Only ASCII digits may pass.
    QTest::newRow("full-width digits") << "０２２３"
                                       << "";
    // Forty digits is the longest number accepted. The next row shows that a leading plus does not
    // count towards the limit.
    QTest::newRow("forty digits") << QString(40, QLatin1Char('1')) << QString(40, QLatin1Char('1'));
    QTest::newRow("forty digits after a plus") << QLatin1Char('+') + QString(40, QLatin1Char('2'))
                                               << QLatin1Char('+') + QString(40, QLatin1Char('2'));
    // One digit and four more, then 33 ones and three digits make 41, one over the limit. The
    // separators do not count.
    QTest::newRow("forty-one digits") << "2) 2345" + QString(33, QLatin1Char('1')) + "789"
                                      << "";
}

void tst_FaxApplication::checksTheFaxNumber() {
    QFETCH(QString, number);
    QFETCH(QString, dial);
    useServers();
    const Variant job = connectedJob(officeAddress());
    if (dial.isEmpty()) {
        try {
            sendFax(job, number);
            QFAIL("a bad fax number was handed over");
        } catch (const delivery::FaxError& e) {
            QVERIFY2(e.text().contains(QStringLiteral("is not a fax number")), qPrintable(e.text()));
        }
        // The number is checked before sendfax is started, so a refusal leaves no record.
        QVERIFY(records().isEmpty());
        return;
    }
    sendFax(job, number);
    QCOMPARE(records().size(), 1);
    const QJsonArray args = records()[0][QStringLiteral("args")].toArray();
    // Two pages follow the number, so with twelve arguments it is at index 9.
    QCOMPARE(args.at(args.size() - 3).toString(), dial);
}

// Receiver and tag also become values in the job.ini of a spooled job, where a line break would
// begin a new line. The tab row shows that other control characters are refused too.
void tst_FaxApplication::refusesControlCharactersInItsTexts_data() {
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QString>("tag");
    QTest::newRow("line break in the receiver") << "C001\nJPARM X"
                                                << "SDTest|20240102|10:11:12";
    QTest::newRow("carriage return in the tag") << "C001"
                                                << "SDTest\r|20240102";
    QTest::newRow("tab in the tag") << "C001"
                                    << "SDTest\t20240102";
}

void tst_FaxApplication::refusesControlCharactersInItsTexts() {
    QFETCH(QString, receiver);
    QFETCH(QString, tag);
    useServers();
    QVERIFY_THROWS_EXCEPTION(delivery::FaxError, sendFax(connectedJob(officeAddress()),
                                                         QStringLiteral("0223456789"), receiver, tag));
    QVERIFY(records().isEmpty());
}

void tst_FaxApplication::reportsWhatSendfaxSaysWhenItFails() {
    useServers();
    // The recorder reads this from its environment, so it must be set before SendFax starts it.
    qputenv("SENDFAX_MODE", "fail");
    try {
        sendFax(connectedJob(officeAddress()), QStringLiteral("0223456789"));
        QFAIL("a failed sendfax was reported as sent");
    } catch (const delivery::FaxError& e) {
        // The error has to carry the text sendfax printed as well as the number, so the user
        // learns the cause and which fax it was.
        QVERIFY2(e.text().contains(QStringLiteral("Unable to contact server: Connection refused")),
                 qPrintable(e.text()));
        QVERIFY2(e.text().contains(QStringLiteral("0223456789")), qPrintable(e.text()));
    }
    // One record: the program did run, and the failed sending was not tried again.
    QCOMPARE(records().size(), 1);
}

void tst_FaxApplication::stopsASendfaxThatHangs() {
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("Timeout"), QStringLiteral("1"));
    useServers();
    qputenv("SENDFAX_MODE", "hang");
    QElapsedTimer timer;
    timer.start();
    try {
        sendFax(connectedJob(officeAddress()), QStringLiteral("0223456789"));
        QFAIL("a hanging sendfax was reported as sent");
    } catch (const delivery::FaxError& e) {
        QVERIFY2(e.text().contains(QStringLiteral("did not finish within 1 seconds and was stopped")),
                 qPrintable(e.text()));
    }
    // Far above the one-second limit, to leave room on a slow machine for starting and stopping
    // the process, yet low enough to notice a wait that does not end.
    QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(records().size(), 1);
    const int pid = records()[0][QStringLiteral("pid")].toInt();
    QVERIFY(pid > 0);
    // Signal 0 sends nothing and just tests whether the process exists. A killed child that nobody
    // has waited for still exists, so this also requires that it was reaped.
    QVERIFY2(kill(pid, 0) != 0, "the hanging sendfax still runs");
}

void tst_FaxApplication::spoolsTheJobWhenNoServerIsSet() {
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("Spool"), QStringLiteral("C_DATA\\FAXSPOOL"));
    const Variant app = newFaxApplication();
    QCOMPARE(serverCaptions(app), QStringList{QStringLiteral("Spool(127.0.0.1)")});
    const Variant job = connectedJob(QString());
    job.toObject()->setProperty(QStringLiteral("Reference"), QStringLiteral("row=7"));
    const QString folder = sendFax(job, QStringLiteral("(02) 2345-6789"), QStringLiteral("C'001")).toText();
    QVERIFY(job.toObject()->property(QStringLiteral("Queued")).toBool());
    platform::invoke(job, QStringLiteral("DisconnectFaxServer"));
    QCOMPARE(QFile::permissions(folder) & 0x0777, QFileDevice::Permissions(0x0700));
    QCOMPARE(delivery::readSpooledFaxJob(folder).reference, QStringLiteral("row=7"));
    QVERIFY(records().isEmpty());

    const QDir spool(m_inst->path(QStringLiteral("C_DATA/FAXSPOOL")));
    QCOMPARE(spool.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QFileInfo(folder).fileName()});
    QCOMPARE(QFileInfo(folder).absolutePath(), spool.absolutePath());
    const QDir job1(folder);
    QCOMPARE(job1.entryList(QDir::Files, QDir::Name),
             (QStringList{QStringLiteral("01_") + QFileInfo(m_page1).fileName(),
                          QStringLiteral("02_ZEZE02_A1_0001_2.tif"), QStringLiteral("job.ini")}));
    QFile copy(job1.filePath(QStringLiteral("02_ZEZE02_A1_0001_2.tif")));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), TiffPage2);
    const platform::IniFile description(job1.filePath(QStringLiteral("job.ini")));
    auto value = [&](const char* key) {
        return description.ReadString(QStringLiteral("Job"), QLatin1String(key), QString());
    };
    QCOMPARE(value("FaxNumber"), QStringLiteral("(02) 2345-6789"));
    QCOMPARE(value("DialString"), QStringLiteral("0223456789"));
    QCOMPARE(value("Receiver"), QStringLiteral("C'001"));
    QCOMPARE(value("User"), QStringLiteral("DS"));
    QCOMPARE(value("Tag"), QStringLiteral("SDTest|20240102|10:11:12"));
    QCOMPARE(value("Files"), QStringLiteral("2"));
    QCOMPARE(description.ReadString(QStringLiteral("Files"), QStringLiteral("1"), QString()),
             QStringLiteral("01_") + QFileInfo(m_page1).fileName());

    // The spool is the only server: any other address is none of the list.
    const Variant other = platform::invoke(app, QStringLiteral("SendFax"));
    Variant address(QStringLiteral("fax1.corvane.test"));
    QVERIFY(
        !platform::invoke(other, QStringLiteral("ConnectFaxServer"), {Variant::reference(address)}).toBool());
}

void tst_FaxApplication::refusesToSendWithoutConnectionOrPages() {
    useServers();
    const Variant job = platform::invoke(newFaxApplication(), QStringLiteral("SendFax"));
    // Pages can be added before a connection exists; the send that follows fails for lack of the
    // connection.
    platform::invoke(job, QStringLiteral("AddFaxFile"), {m_page1});
    QVERIFY_THROWS_EXCEPTION(delivery::FaxError, sendFax(job, QStringLiteral("0223456789"))); // not connected
    // A missing file is reported when it is added, not later when the fax is sent.
    QVERIFY_THROWS_EXCEPTION(
        delivery::FaxError,
        platform::invoke(job, QStringLiteral("AddFaxFile"), {m_inst->path(QStringLiteral("missing.tif"))}));

    const Variant sent = connectedJob(officeAddress());
    sendFax(sent, QStringLiteral("0223456789"));
    // A successful send empties the page list, so sending again on the same connection must throw
    // and not repeat the fax.
    QVERIFY_THROWS_EXCEPTION(delivery::FaxError,
                             sendFax(sent, QStringLiteral("0223456789"))); // pages went out
    // A new page rules out the empty list as the cause: the next failure comes from the
    // disconnect.
    platform::invoke(sent, QStringLiteral("AddFaxFile"), {m_page2});
    platform::invoke(sent, QStringLiteral("DisconnectFaxServer"));
    QVERIFY_THROWS_EXCEPTION(delivery::FaxError, sendFax(sent, QStringLiteral("0223456789")));
    // Of all the attempts above, the one valid send alone reached sendfax.
    QCOMPARE(records().size(), 1);
}

void tst_FaxApplication::runsTheProgramTheSettingNames() {
    QTemporaryDir elsewhere;
    // The file is not called sendfax and its folder is not on PATH, so it can be found through the
    // setting alone.
    const QString program = elsewhere.filePath(QStringLiteral("submit-fax"));
    QVERIFY(QFile::link(QStringLiteral(TEST_SUPPORT_DIR "/sendfax_recorder.py"), program));
    m_inst->set(QStringLiteral("Fax"), QStringLiteral("SendFax"), program);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/usr/bin:/bin"); // the stand-in on PATH is out of reach now
    useServers();
    const QString id = sendFax(connectedJob(officeAddress()), QStringLiteral("0223456789")).toText();
    // Restored before the comparisons, because a failed one leaves the function at once and later
    // tests would not find the recorder.
    qputenv("PATH", path);
    QCOMPARE(id, QStringLiteral("42"));
    QCOMPARE(records().size(), 1);
}

// Runs the tests with a core application, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_FaxApplication)
#include "tst_faxapplication.moc"
