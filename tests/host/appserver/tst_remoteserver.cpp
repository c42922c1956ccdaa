/*
 * Runs the application server as a separate process and tests it over the network: its answers,
 * its limits and its behaviour when peers, settings or the process itself fail. A test creates an
 * installation in the temporary directory, adjusts its settings, starts the server and talks to it
 * through a remote object, a socket connection or a bare socket. Results are then checked in three
 * places: the answer, the server's log and the database, which is read over a connection of its
 * own. Settings are written before the server starts. For the comparison of answers, a second
 * server runs inside the test process on a copy of the reference database and gets the same calls
 * in the same order.
 */
#include "AppServerFixture.h"
#include "MoldOrderQuery.h"
#include "RemoteServerFixture.h"
#include "tests/host/data/PostgresTestCluster.h"

#include "conditions/SocketConnection.h"
#include "host/appserver/AppServer.h"
#include "host/data/Database.h"
#include "host/data/SqlConnection.h"
#include "platform/network/NetworkError.h"
#include "platform/network/RemoteProtocol.h"
#include "platform/network/VariantCodec.h"
#include "platform/report/DataPacket.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <thread>

using platform::AutomationError;
using platform::Variant;
using namespace RemoteServerFixture;

namespace {

// One step of a scripted run, kept as data so that the same step can be played to two servers.
struct Call {
    QString name;
    QList<Variant> args;
};

// An answer as comparable text: data packets with their rows sorted, since the two databases
// may give rows of a query without ORDER BY in different orders.
QString comparable(const Variant& v) {
    // Two shapes of array count as a data packet: three elements with a two-dimensional array
    // last, or five elements with a Boolean last. Other arrays are compared element by element
    // further down.
    const bool rowsForm = v.isArray() && v.dimensions() == 1 && v.count() == 3 && v.at(2).isArray() &&
                          v.at(2).dimensions() == 2;
    const bool columnForm =
        v.isArray() && v.dimensions() == 1 && v.count() == 5 && v.at(4).type() == Variant::Type::Boolean;
    if (rowsForm || columnForm) {
        const platform::DataPacket packet = platform::DataPacket::fromVariant(v);
        QStringList rows;
        // The type name goes in front of the cell's text, so a number 1 and a text "1" do not
        // compare as equal.
        for (int r = 0; r < packet.rowCount; ++r) {
            QStringList cells;
            for (const Variant& cell : packet.row(r))
                cells << cell.typeName() + QLatin1Char(':') + platform::ScalarText(cell);
            rows << cells.join(QLatin1Char('|'));
        }
        // The order of rows is lost here on purpose, so this comparison cannot show a wrong ORDER
        // BY.
        std::sort(rows.begin(), rows.end());
        // A column without a single value has no type to agree on: the databases name it as
        // their expressions do (a sum of empty amounts).
        Variant types = v.at(1);
        // With no rows at all, each column would count as empty, and the types would no longer be
        // compared; they are kept as they are in that case.
        if (packet.rowCount > 0) {
            for (int c = 0; c < types.count(); ++c) {
                bool empty = true;
                for (int r = 0; r < packet.rowCount && empty; ++r)
                    empty = platform::IsNullValue(packet.row(r).at(c));
                // The column counter starts at 0 while the index of the type array starts at its
                // low bound, hence the sum: with a low bound of 1, column 0 is types[1].
                if (empty)
                    types[types.lowBound() + c] = Variant(QStringLiteral("(no values)"));
            }
        }
        // The marker at the end keeps a packet that has further rows waiting apart from a finished
        // one with the same rows.
        return comparable(v.at(0)) + QLatin1Char('\n') + comparable(types) + QLatin1Char('\n') +
               rows.join(QLatin1Char('\n')) + (packet.more ? QStringLiteral("\nmore") : QString());
    }
    if (v.isArray()) {
        QStringList parts;
        // The bounds are part of the text, so arrays with equal elements but different bounds,
        // such as 0..2 and 1..3, are reported as different.
        for (int d = 1; d <= v.dimensions(); ++d)
            parts << QStringLiteral("%1..%2").arg(v.bounds(d).low).arg(v.bounds(d).high);
        if (v.dimensions() == 1) {
            for (const Variant& e : v.elements())
                parts << comparable(e);
        } else {
            // Arrays that are not one-dimensional are read as two-dimensional, row by row.
            for (int i = v.lowBound(1); i <= v.highBound(1); ++i)
                for (int j = v.lowBound(2); j <= v.highBound(2); ++j)
                    parts << comparable(v.at(i, j));
        }
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // Hex shows a difference in binary content that plain text might hide or cut off.
    if (v.type() == Variant::Type::Bytes)
        return QStringLiteral("Bytes:") + QString::fromLatin1(v.toBytes().toHex());
    return v.typeName() + QLatin1Char(':') + platform::ScalarText(v);
}

// Turns a refusal into text as well, so both servers must refuse the same call with the same
// message. The caller counts refusals by the "error: " prefix. The arguments are copied first,
// which leaves the step unchanged for the second server.
QString outcome(platform::AutomationObject& server, const Call& c) {
    QList<Variant> args = c.args;
    try {
        return comparable(server.call(c.name, args));
    } catch (const AutomationError& e) {
        return QStringLiteral("error: ") + e.text();
    }
}

// Waits until the peer closes the socket; false when it is still open after `ms`.
bool closedWithin(QTcpSocket& s, int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (s.state() != QAbstractSocket::ConnectedState)
            return true;
        // Waiting on the socket is what lets it notice the close, as no event loop runs here. The
        // short wait of 50 ms keeps the check of the total time frequent, and what arrives is read
        // and dropped.
        s.waitForReadyRead(50);
        s.readAll();
    }
    return s.state() != QAbstractSocket::ConnectedState;
}

// Builds a message as it travels on the wire: the payload's length as four bytes, highest first,
// then the payload. The length leaves out the header itself, so a payload of 6 bytes starts with
// 00 00 00 06.
QByteArray frame(const Variant& v) {
    const QByteArray payload = platform::VariantCodec::encode(v);
    char header[4];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    return QByteArray(header, 4) + payload;
}

// Opens a connection for this one statement, separate from the server's sessions, so it sees what
// the server has really stored. The temporary connection lives until the statement has been
// answered.
qint64 scalar(const QString& target, const QString& sql) {
    return host::queryScalar(*host::openSqlConnection(target), sql);
}

// The server's name as clients give it: part of the authentication message and the ServerName of a
// socket connection.
const QString ServerProgId = QStringLiteral("VazeruvI.Class1");

} // namespace

// The slots share the temporary directory and the reference installation, and use different
// subdirectories so that their databases and settings do not mix.
class TestRemoteServer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Tests read it or copy its file, so it stays as initTestCase made it.
    Installation m_reference; // SQLite, served in-process for the answers to compare with

    // A condition set of `owner` with a text, a list and a range row.
    static Variant setOf(const QString& owner, const QString& code, const QString& shared) {
        // Rows have four cells, with the field name first and the value second. The value takes
        // three forms: plain text, an array of pairs for a list, and two ends joined by a tilde
        // for a range, as in 20240101~20241231.
        const Variant rows(QList<Variant>{
            Variant(QList<Variant>{"edtTA001", "A1", "", ""}),
            Variant(QList<Variant>{"splTA002",
                                   Variant(QList<Variant>{Variant(QList<Variant>{"0001", "第一"}),
                                                          Variant(QList<Variant>{"0002", "第二"})}),
                                   "sp_Discrete", ""}),
            Variant(QList<Variant>{"splTA003", "20240101~20241231", "sp_Range", ""})});
        return Variant(QList<Variant>{"SDTest", owner, code, "遠端", "ZEZE02", rows, shared});
    }

    // The calls of one print run, in an order that matters: AS_GetRecords goes on with the query
    // opened before it, and the stored set is written, read and then deleted twice, the second
    // time with nothing left to delete. `rights` is the connected user's own condition, as
    // PowerData gives it.
    QList<Call> printRun(const QString& rights) {
        const QString sendLog = QStringLiteral(
            "INSERT INTO $$ADMTA (COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,TA003,"
            "TA004,TA005,TA006) VALUES ('SDTest','AMY','SALES','20240101','1','ZEZE02','A1-x','Y',"
            "'Send e-Mail Complete !','10:00:00','20240101')");
        QStringList sheets;
        {
            // Takes up to two forms from the reference database; the servers under test are
            // expected to hold the same ones. The block closes the database before the list is
            // built.
            host::Database db(m_reference.database);
            host::Statement st =
                db.prepare(QStringLiteral("SELECT DISTINCT TS001, TS002 FROM ADMTS ORDER BY TS002 LIMIT 2"));
            while (st.step())
                sheets << QStringLiteral(
                              "<Form qmProgramID='' qmFormType='%1' qmSheetNo ='%2' qmParameter3='' "
                              "qmParameter4=''/> ")
                              .arg(st.text(0), st.text(1));
        }
        using namespace MoldOrderQuery;
        const QString mold =
            Select0 + From0 + composeWhere(QStringLiteral("WHERE 1=1 and (TA001='A1')"), rights);
        // The number after a statement is the packet size. Print-count conditions come in two
        // forms, an array and one text in which a condition follows its length: TA001='A2' has 10
        // characters, hence 10:TA001='A2'. Some steps are meant to be refused, so a step added or
        // removed here changes the counts of errors and requests that sameAnswersAsInProcess
        // expects.
        return {
            {QStringLiteral("Connect"),
             {Variant(QList<Variant>{"ZEZE02", "AMY", "SDTest", "SDTest", "MTMTA"})}},
            {QStringLiteral("PowerData"), {}},
            {QStringLiteral("SQLType"), {}},
            {QStringLiteral("AS_DataRequest"), {"Provider1", mold}},
            {QStringLiteral("AS_DataRequest"),
             {"Provider1",
              "SELECT TA001, TA025, TA031, CASE WHEN TA027='Y' THEN TA001 ELSE 'n' END+'-'+TA002 AS K "
              "FROM $$MTMTA ORDER BY TA002"}},
            // Packet by packet: 7 rows, the 7 more that are left; then the query is done.
            {QStringLiteral("AS_DataRequest"),
             {"Provider1", "SELECT TA001, TA002, TA025, TA023 FROM $$MTMTA ORDER BY TA001, TA002", 7}},
            {QStringLiteral("AS_GetRecords"), {"Provider1", 7}},
            {QStringLiteral("AS_GetRecords"), {"Provider1", 1000}},
            {QStringLiteral("AS_GetRecords"), {"Provider1", 5}},
            {QStringLiteral("RunFreeSQL"), {"SELECT * FROM $$ADMMQ WHERE MQ002='A1'"}},
            {QStringLiteral("RunFreeSQL"), {sendLog}},
            {QStringLiteral("UpdatePrintCount"), {Variant(QList<Variant>{"$$MTMTA", "TA025", "TA001='A1'"})}},
            {QStringLiteral("UpdatePrintCounts"),
             {Variant(QList<Variant>{Variant(
                 QList<Variant>{"$$MTMTA", "TA025", Variant(QList<Variant>{"TA001='A2'", "TA001='A3'"})})})}},
            {QStringLiteral("UpdatePrintCounts"),
             {Variant(
                 QList<Variant>{Variant(QList<Variant>{"$$MTMTA", "TA025", "10:TA001='A2'10:TA001='A3'"})})}},
            {QStringLiteral("AS_DataRequest"),
             {"Provider1", "SELECT TA002, TA025 FROM $$MTMTA WHERE TA025 > 0"}},
            {QStringLiteral("GetTSData"),
             {QStringLiteral("<FormSet> ") + sheets.join(QString()) + "</FormSet> "}},
            {QStringLiteral("RunFreeSQL"), {"UPDATE $$ADMMF SET MF003='000000' WHERE MF001='AMY'"}},
            {QStringLiteral("UpdatePrintCount"), {Variant(QList<Variant>{"$$MTMTA", "TA001", "1=1"})}},
            {QStringLiteral("AS_DataRequest"), {"Provider1", "SELECT zeroblob(100) FROM $$MTMTA"}},
            {QStringLiteral("GetSysInfo"), {"SDTest"}},
            {QStringLiteral("GetSysInfo"), {"NOSUCHCO"}},
            {QStringLiteral("GetCounter"), {"INSERTUSERDEFOPTION", setOf("AMY", "R1", "N")}},
            {QStringLiteral("GetCounter"),
             {"GETUSERDEFOPTION", Variant(QList<Variant>{"1", "SDTest", "AMY", "ZEZE02"})}},
            {QStringLiteral("GetCounter"),
             {"GETUSERDEFOPTION", Variant(QList<Variant>{"2", "SDTest", "AMY", "ZEZE02", "R1"})}},
            // The owner named in the parameters is not the user connected: refused.
            {QStringLiteral("GetCounter"), {"INSERTUSERDEFOPTION", setOf("DS", "R2", "N")}},
            {QStringLiteral("GetCounter"),
             {"DELUSERDEFOPTION", Variant(QList<Variant>{"SDTest", "DS", "01", "ZEZE02"})}},
            {QStringLiteral("GetCounter"),
             {"DELUSERDEFOPTION", Variant(QList<Variant>{"SDTest", "AMY", "R1", "ZEZE02"})}},
            {QStringLiteral("GetCounter"),
             {"DELUSERDEFOPTION", Variant(QList<Variant>{"SDTest", "AMY", "R1", "ZEZE02"})}},
            {QStringLiteral("GetCounter"), {"NOSUCHFUNCTION", Variant(QList<Variant>{})}},
        };
    }

    // `target` receives what scalar() needs to reach the new database, for either kind of
    // database.
    bool install(Installation& inst, bool postgres, const QString& name, int orders, QString* target) {
        return inst.createServing(m_dir.filePath(name), postgres, orders, target);
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_reference.create(m_dir.filePath(QStringLiteral("reference")), 40));
    }

    void sameAnswersAsInProcess_data() {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    // Plays the same script to the remote server and to one in this process, and compares the
    // outcomes step by step. Both change their data as they go, so a step depends on the ones
    // before it.
    void sameAnswersAsInProcess() {
        QFETCH(bool, postgres);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Installation inst;
        QString target;
        // Asks for 40 orders, the number the reference installation was created with; a different
        // number would make the answers differ.
        QVERIFY(install(inst, postgres, QStringLiteral("same-") + tag, 40, &target));
        Server server;
        QVERIFY(server.start(inst));

        // The in-process server on a copy of the reference database, so both start from the same rows.
        const QString copy = m_dir.filePath(QStringLiteral("copy-%1/SDTest.db").arg(tag));
        // QFile::copy does not create missing directories, and it fails when the target exists,
        // which is why the tag is in the path.
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        QVERIFY(QFile::copy(m_reference.database, copy));
        host::AppServerSettings local;
        local.databaseName = QStringLiteral("SDTest.db");
        local.databaseFile = copy;
        host::AppServer inProcess(local);
        auto remote = platform::RemoteObject::connect(
            endpoint(inst, server.port, QStringLiteral("127.0.0.1"), QStringLiteral("AMY")));

        // An extra sign-in, needed to learn the user's rights before the script can be built. The
        // script signs in again as its first step.
        inProcess.call(QStringLiteral("Connect"),
                       {Variant(QList<Variant>{"ZEZE02", "AMY", "SDTest", "SDTest", "MTMTA"})});
        const QString rights = inProcess.call(QStringLiteral("PowerData")).at(0).toText();
        // An empty condition would leave the restricted query untested.
        QVERIFY(!rights.isEmpty());
        int errors = 0;
        for (const Call& c : printRun(rights)) {
            const QString want = outcome(inProcess, c);
            const QString got = outcome(*remote, c);
            // Long answers are cut to 600 characters in the message only; the comparison uses the
            // full text.
            QVERIFY2(got == want, qPrintable(QStringLiteral("%1:\n in-process: %2\n remote: %3")
                                                 .arg(c.name, want.left(600), got.left(600))));
            errors += want.startsWith(QLatin1String("error: "));
        }
        // AMY sees the A1 orders alone: her query is read out by the second packet, so both
        // later reads are refused.
        QCOMPARE(errors, 8);
        // What the print run wrote is in the remote server's database.
        QCOMPARE(scalar(target, QStringLiteral("SELECT count(*) FROM ADMTA WHERE TA002 = 'A1-x'")), 1);
        // The run raised the print count of the A1 orders, so none of them may still be at 0.
        QCOMPARE(
            scalar(target, QStringLiteral("SELECT count(*) FROM MTMTA WHERE TA001 = 'A1' AND TA025 = 0")), 0);
        // The set was stored and deleted there; DS's set, which AMY may not delete, is still there.
        QCOMPARE(scalar(target, QStringLiteral("SELECT count(*) FROM ADMMU WHERE MU002 = 'AMY'")), 0);
        // A stored set takes up two tables, and deleting it must clear both.
        QCOMPARE(scalar(target, QStringLiteral("SELECT count(*) FROM ADMMV WHERE MV002 = 'AMY'")), 0);
        QCOMPARE(
            scalar(target, QStringLiteral("SELECT count(*) FROM ADMMU WHERE MU002 = 'DS' AND MU003 = '01'")),
            1);
        remote->close();
        // The log is read after the server has ended, when the session's closing line has been
        // written.
        QCOMPARE(server.stop(), 0);
        QVERIFY(server.log().contains(QLatin1String("session 127.0.0.1:")));
        // 29 is the number of steps in printRun, with the refused ones counted too.
        QVERIFY2(server.log().contains(QLatin1String(" user AMY: 29 requests")), qPrintable(server.log()));
        QVERIFY2(server.log().contains(QLatin1String("refused RunFreeSQL from 127.0.0.1")),
                 qPrintable(server.log()));
    }

    // The dialect is a property of the installation: it is set on creation, reported by SQLType,
    // and decides which form of the query the server must take.
    void dialectOneInstallation() {
        Installation inst;
        QVERIFY(
            inst.create(m_dir.filePath(QStringLiteral("dialect1")), 40, {QStringLiteral("--dialect"), "1"}));
        Server server;
        QVERIFY(server.start(inst));
        auto remote = platform::RemoteObject::connect(endpoint(inst, server.port));
        remote->call(QStringLiteral("Connect"),
                     {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        QCOMPARE(remote->call(QStringLiteral("SQLType")).toInt(), 1);
        using namespace MoldOrderQuery;
        const Variant one =
            remote->call(QStringLiteral("AS_DataRequest"), {"Provider1", Select1 + From1 + Where1});
        // The expected count comes from a plain LEFT JOIN on the database file, so the check does
        // not rest on the second dialect's own join syntax.
        QCOMPARE(platform::DataPacket::fromVariant(one).rowCount,
                 int(scalar(inst.database,
                            QStringLiteral("SELECT count(*) FROM MTMTA LEFT JOIN MTMTB ON TA001=TB001 "
                                           "AND TA002=TB002"))));
    }

    void hostilePeers_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("answer"); // what the server says before it closes; empty: nothing
        QTest::addColumn<QString>("logged");
        // Sent right behind a failed sign-in, or in place of one. If the server still carried it
        // out, a new row in ADMTA would show it.
        const QByteArray insert = frame(Variant(QList<Variant>{
            "RunFreeSQL", Variant(QList<Variant>{"INSERT INTO $$ADMTA (TA001) VALUES ('hostile')"})}));
        QTest::newRow("no key") << frame(Variant(QList<Variant>{"Authenticate", "", ServerProgId})) + insert
                                << "wrong shared key"
                                << "wrong shared key";
        QTest::newRow("a wrong key") << frame(
                                            Variant(QList<Variant>{"Authenticate", "guess", ServerProgId})) +
                                            insert
                                     << "wrong shared key"
                                     << "wrong shared key";
        QTest::newRow("a request before authenticating") << insert << "the first message must authenticate"
                                                         << "the first message must authenticate";
        // Four bytes of ff read as 4294967295. The 64 bytes behind them must not be taken for a
        // message.
        QTest::newRow("a 4 GB length prefix") << QByteArray("\xff\xff\xff\xff", 4) + QByteArray(64, 'x') << ""
                                              << "announced a frame of 4294967295 bytes";
        // 00 00 01 00 announces 256 bytes, of which 10 follow.
        QTest::newRow("a truncated frame") << QByteArray("\x00\x00\x01\x00", 4) + QByteArray(10, '\x08') << ""
                                           << "sent 10 of 256 bytes";
        // The 800 ms are the ReadTimeout that hostilePeers sets; change both together.
        QTest::newRow("a stalled peer") << QByteArray() << ""
                                        << "sent nothing for 800 ms";
        // The length 2 is correct here, but the payload starts with 2a, which is 42 and no known
        // tag.
        QTest::newRow("a frame that is no value") << QByteArray("\x00\x00\x00\x02\x2a\x00", 6) << ""
                                                  << "unknown value tag 42";
    }
    void hostilePeers() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, answer);
        QFETCH(QString, logged);
        // Static, so the test rows share one server. The port is 0 until the first row starts it,
        // and later rows thereby also show that the server outlived the earlier ones.
        static Installation inst;
        static Server server;
        if (server.port == 0) {
            QVERIFY(inst.create(m_dir.filePath(QStringLiteral("hostile")), 20, {QStringLiteral("--no-tls")}));
            inst.setServer(QStringLiteral("ReadTimeout"), QStringLiteral("800"));
            QVERIFY(server.start(inst));
        }
        // Taken before the peer writes, to be compared with the count at the end.
        const qint64 sendLog = scalar(inst.database, QStringLiteral("SELECT count(*) FROM ADMTA"));
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, server.port);
        QVERIFY(peer.waitForConnected(5000));
        peer.write(bytes);
        peer.waitForBytesWritten(1000);
        // Another client is served while this one misbehaves.
        auto good = platform::RemoteObject::connect(endpoint(inst, server.port));
        good->call(QStringLiteral("Connect"),
                   {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        QCOMPARE(good->call(QStringLiteral("SQLType")).toInt(), 0);

        QByteArray said;
        QElapsedTimer t;
        t.start();
        // 5 seconds leave ample room for the 800 ms timeout, which some rows have to wait for.
        while (peer.state() == QAbstractSocket::ConnectedState && t.elapsed() < 5000) {
            peer.waitForReadyRead(50);
            said += peer.readAll();
        }
        // Picks up bytes that arrived together with the close, after the last read in the loop.
        said += peer.readAll();
        QVERIFY2(peer.state() != QAbstractSocket::ConnectedState, "the server kept the connection open");
        // The first four bytes are the length, so the decoder gets what follows them. The message
        // text is element 1 of the decoded answer.
        if (answer.isEmpty())
            QVERIFY(said.isEmpty());
        else
            QVERIFY2(platform::VariantCodec::decode(said.mid(4)).at(1).toText().contains(answer),
                     said.constData());
        // The log line may come later than the close that the peer sees, so it is waited for.
        QVERIFY(server.waitForLog(logged, 3000));
        QCOMPARE(scalar(inst.database, QStringLiteral("SELECT count(*) FROM ADMTA")), sendLog);
    }

    void announcedFrameDoesNotReserveMemory() {
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("memory")), 10, {QStringLiteral("--no-tls")}));
        // Longer than the 500 ms pause below, so the eight connections are still open when the
        // memory is measured.
        inst.setServer(QStringLiteral("ReadTimeout"), QStringLiteral("3000"));
        Server server;
        QVERIFY(server.start(inst));
        const qint64 before = server.residentKb();
        QVERIFY(before > 0);
        // Eight peers each announce a frame just under the 64 MB limit and send 1 kB of it.
        QList<QTcpSocket*> peers;
        for (int i = 0; i < 8; ++i) {
            // Owned by the test object, so the sockets do not leak when a check returns early.
            auto* s = new QTcpSocket(this);
            s->connectToHost(QHostAddress::LocalHost, server.port);
            QVERIFY(s->waitForConnected(5000));
            // 03 ff ff 00 is 67108608, 256 bytes below 64 MB. Eight such frames would take about
            // 512 MB if the announced size were reserved at once.
            s->write(QByteArray("\x03\xff\xff\x00", 4) + QByteArray(1024, '\x06'));
            s->waitForBytesWritten(1000);
            peers << s;
        }
        QTest::qWait(500);
        const qint64 during = server.residentKb();
        // The limit is 16 MB in kB, far above the 8 kB really sent and far below the size of a
        // single announced frame.
        QVERIFY2(
            during - before < 16 * 1024,
            qPrintable(QStringLiteral("resident memory grew from %1 kB to %2 kB").arg(before).arg(during)));
        // The read timeout of 3 seconds must end these connections; waiting up to 6 allows for
        // delay.
        for (QTcpSocket* s : peers)
            QVERIFY(closedWithin(*s, 6000));
        qDeleteAll(peers);
    }

    void serverKilledMidRequest_data() {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("slowCondition"); // true for every row, slowly
        // The inner query depends on TA002, so its result cannot be worked out once and used for
        // the other rows.
        QTest::newRow("SQLite")
            << false
            << "(SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 "
               "FROM c WHERE x < 300000 + length(TA002)) SELECT x FROM c)) > 0";
        // 60 orders at 0.05 s make about 3 seconds, well beyond the 700 ms after which the server
        // is killed.
        QTest::newRow("PostgreSQL") << true << "pg_sleep(0.05) IS NOT NULL";
    }
    // Kills the server process while a query runs, then checks three things: the client gets an
    // error instead of waiting, the database is unchanged, and the connection cannot be used
    // again.
    void serverKilledMidRequest() {
        QFETCH(bool, postgres);
        QFETCH(QString, slowCondition);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        Installation inst;
        QString target;
        QVERIFY(install(inst, postgres, QStringLiteral("killed-") + tag, 60, &target));
        Server server;
        QVERIFY(server.start(inst));
        auto remote = platform::RemoteObject::connect(endpoint(inst, server.port));
        remote->call(QStringLiteral("Connect"),
                     {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        const qint64 printed = scalar(target, QStringLiteral("SELECT sum(TA025) FROM MTMTA"));
        // Read before the thread starts, which then needs nothing but its own copy of the number.
        const qint64 pid = server.pid();
        // The call blocks this thread, so another one kills the server.
        std::thread killer([pid] {
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            ::kill(pid_t(pid), SIGKILL);
        });
        QElapsedTimer t;
        t.start();
        // A print count takes key equalities only, so the slow statement is a query.
        const QString got = errorOf([&] {
            remote->call(QStringLiteral("AS_DataRequest"),
                         {"Provider1", QStringLiteral("SELECT TA002 FROM $$MTMTA WHERE ") + slowCondition});
        });
        // Must come before the checks: they return from the function on failure, and destroying a
        // thread that has not been joined ends the whole test program.
        killer.join();
        // 600 and not 700 ms, because the timer starts slightly later than the thread's pause.
        QVERIFY2(t.elapsed() >= 600, "the query ended before the server was killed");
        QVERIFY2(got.startsWith(QLatin1String("E;000007;AS_DataRequest: ")), qPrintable(got));
        server.killHard();
        if (postgres) {
            // The database notices the lost client and stops the statement; wait for it to end.
            const QString role = QUrl(target).path().mid(1) + QStringLiteral("_server");
            QElapsedTimer wait;
            wait.start();
            // Looks for active statements of that role alone, so this check's own query is not
            // counted.
            while (scalar(target,
                          QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = '%1' AND "
                                         "state = 'active'")
                              .arg(role)) > 0) {
                QVERIFY2(wait.elapsed() < 15000, "the interrupted statement is still running");
                QTest::qWait(100);
            }
        }
        // The interrupted session changed nothing.
        QCOMPARE(scalar(target, QStringLiteral("SELECT sum(TA025) FROM MTMTA")), printed);
        // The broken connection stays broken rather than reading a stale answer.
        QVERIFY(
            errorOf([&] { remote->call(QStringLiteral("SQLType")); }).startsWith(QLatin1String("E;000007;")));
    }

    // The client knows two addresses, and the server started here listens on the second. Opening
    // the connection must pass over the first, and connectedServer must name the one that
    // answered.
    void failOverToTheNextServer() {
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("failover")), 10, {QStringLiteral("--no-tls")}));
        Server second;
        QVERIFY(second.start(inst, QStringLiteral("127.0.0.3")));
        inst.setClient(QStringLiteral("ComputerName"), QStringLiteral("127.0.0.2;127.0.0.3"));
        inst.setClient(QStringLiteral("ServerPort"), QString::number(second.port));
        inst.setClient(QStringLiteral("SharedKey"), inst.sharedKey);
        // Set before the connection is opened, as the list of servers and the key are among the
        // settings in this registry.
        qputenv("CORVANE_REGISTRY", inst.registry.toUtf8());
        // The connection signs in as the program's user.
        platform::RemoteProtocol::setClientSignIn(
            {QStringLiteral("KT"), inst.passwords.value(QStringLiteral("KT"))});

        conditions::TSocketConnection connection(nullptr);
        connection.Address = QStringLiteral("127.0.0.2");
        connection.Port = second.port;
        connection.ServerName = ServerProgId;
        connection.open();
        QVERIFY(connection.connected());
        QCOMPARE(connection.connectedServer(), QStringLiteral("127.0.0.3:%1").arg(second.port));
        Variant server = connection.appServer();
        platform::invoke(server, QStringLiteral("Connect"),
                         {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        QCOMPARE(platform::invoke(server, QStringLiteral("SQLType")).toInt(), 0);
        connection.close();
        QVERIFY(!connection.connected());

        // With no server left, the error names every address tried.
        QCOMPARE(second.stop(), 0);
        const QString got = errorOf([&] { connection.open(); });
        QVERIFY2(got.contains(QStringLiteral("127.0.0.2:%1").arg(second.port)) &&
                     got.contains(QStringLiteral("127.0.0.3:%1").arg(second.port)),
                 qPrintable(got));
        // A client with a wrong key is turned away by every server of the list.
        Server again;
        QVERIFY(again.start(inst, QStringLiteral("127.0.0.3")));
        // The new server has a port of its own, so the setting and the connection's property both
        // have to follow it.
        inst.setClient(QStringLiteral("ServerPort"), QString::number(again.port));
        inst.setClient(QStringLiteral("SharedKey"), QStringLiteral("not the key"));
        connection.Port = again.port;
        QVERIFY(errorOf([&] { connection.open(); }).contains(QLatin1String("wrong shared key")));
        // The variable belongs to the whole process and would reach the tests that run after this
        // one.
        qunsetenv("CORVANE_REGISTRY");
    }

    void tlsWhenACertificateIsSet() {
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("tls")), 10));
        const QString cert = inst.dir + QStringLiteral("/server.pem"),
                      key = inst.dir + QStringLiteral("/server.key");
        QProcess openssl;
        // Creates a self-signed certificate, which can therefore also act as its own authority on
        // the client's side. The client connects by IP address, so the address has to be named in
        // subjectAltName.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                       "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out",
                       cert});
        // Making an RSA key can take a while on a slow machine, hence the long wait. On failure,
        // openssl's own message is shown.
        QVERIFY2(openssl.waitForFinished(60000) && openssl.exitCode() == 0,
                 openssl.readAllStandardError().constData());
        inst.setServer(QStringLiteral("Certificate"), cert);
        inst.setServer(QStringLiteral("PrivateKey"), key);
        Server server;
        QVERIFY(server.start(inst));
        QVERIFY(server.log().contains(QLatin1String("(TLS)")));

        platform::RemoteEndpoint e = endpoint(inst, server.port);
        e.tls = true;
        e.caCertificates = cert;
        auto remote = platform::RemoteObject::connect(e);
        remote->call(QStringLiteral("Connect"),
                     {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        QCOMPARE(remote->call(QStringLiteral("SQLType")).toInt(), 0);

        // Without the authority the certificate is not trusted; without TLS there is no conversation.
        e.caCertificates.clear();
        // Same endpoint as before except for the authority, so the refusal must come from checking
        // the certificate.
        QVERIFY(errorOf([&] {
                    platform::RemoteObject::connect(e);
                }).contains(QLatin1String("No TLS connection")));
        e.tls = false;
        // A client without TLS and a server waiting for it could wait on each other; the short
        // limit ends the attempt. The text of the error is left open, and it is enough that there
        // is one.
        e.connectTimeoutMs = 1500;
        QVERIFY(!errorOf([&] { platform::RemoteObject::connect(e); }).isEmpty());
    }

    // Every client holds two sessions (its host services and its form); an installation's server
    // serves 50 clients at once, and one set to fewer sessions turns the rest away, saying why.
    void sessionsAtOnce_data() {
        QTest::addColumn<QString>("maxConnections");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<int>("served");
        // An empty setting leaves the installation's file as it was created. 50 clients with two
        // sessions give the 100 that must be served.
        QTest::newRow("the installation's own setting, 50 clients") << QString() << 100 << 100;
        // Five attempts against a limit of 3 leave two refused.
        QTest::newRow("MaxConnections=3") << QStringLiteral("3") << 5 << 3;
    }
    void sessionsAtOnce() {
        QFETCH(QString, maxConnections);
        QFETCH(int, sessions);
        QFETCH(int, served);
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("sessions-") + QString::number(sessions)), 2));
        if (!maxConnections.isEmpty())
            inst.setServer(QStringLiteral("MaxConnections"), maxConnections);
        Server server;
        QVERIFY(server.start(inst));
        // Holds on to the connections, since a session that closed would make room for the next
        // and the limit would not be reached.
        QList<std::shared_ptr<platform::RemoteObject>> open;
        QStringList refused;
        for (int i = 0; i < sessions; ++i) {
            // A refusal may show at the connection or at the first calls, so both are inside the
            // try. A session counts as served once SQLType has been answered.
            try {
                auto remote = platform::RemoteObject::connect(endpoint(inst, server.port));
                remote->call(QStringLiteral("Connect"),
                             {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
                QCOMPARE(remote->call(QStringLiteral("SQLType")).toInt(), 0);
                open << remote;
            } catch (const platform::NetworkError& e) {
                refused << e.text();
            }
        }
        QCOMPARE(open.size(), served);
        QCOMPARE(refused.size(), sessions - served);
        // In the row without a setting nobody is refused, so this loop does not run with an empty
        // number in the expected text.
        for (const QString& why : refused)
            QVERIFY2(why.contains(QStringLiteral("already serves %1 sessions").arg(maxConnections)),
                     qPrintable(why));
    }

    // Stops the server while a client is still connected, to show that an open session neither
    // holds it up nor spoils its exit code.
    void stopsCleanlyOnSigterm() {
        Installation inst;
        QVERIFY(inst.create(m_dir.filePath(QStringLiteral("sigterm")), 10));
        Server server;
        QVERIFY(server.start(inst));
        auto remote = platform::RemoteObject::connect(endpoint(inst, server.port));
        remote->call(QStringLiteral("Connect"),
                     {Variant(QList<Variant>{"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        QElapsedTimer t;
        t.start();
        QCOMPARE(server.stop(), 0);
        // The limit includes ending the open session.
        QVERIFY(t.elapsed() < 3000);
        // The one session is `remote`, which is deliberately left open.
        QVERIFY(server.log().contains(QLatin1String("stopping: 1 sessions open")));
        QVERIFY(server.log().contains(QLatin1String("the server is stopping")));
        // Must be the last line of the log, so nothing is still at work after the server reports
        // its end.
        QVERIFY(server.log().trimmed().endsWith(QLatin1String("stopped")));
        // The client finds out at its next call, with the same error code as after a killed
        // server.
        QVERIFY(
            errorOf([&] { remote->call(QStringLiteral("SQLType")); }).startsWith(QLatin1String("E;000007;")));
    }
};

// The moc file is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestRemoteServer)
#include "tst_remoteserver.moc"
