#include "tests/host/appserver/AppServerFixture.h"
#include "tests/host/appserver/RemoteServerFixture.h"

#include "host/appserver/AppServer.h"
#include "host/appserver/AppServerClient.h"
#include "host/data/SqlConnection.h"
#include "host/services/HostServices.h"
#include "host/services/VarManager.h"
#include "host/services/VariantJson.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/network/RemoteProtocol.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using platform::Variant;
using platform::VariantArgs;
using namespace RemoteServerFixture;

namespace {

Variant list(const QList<Variant>& items) {
    return Variant(items);
}

// The rows a saved set holds: a text, a list of two rows and a range.
Variant setRows(const QString& text) {
    return list(
        {list({"edtTA001", text, "", ""}),
         list({"splTA002", list({list({"0001", "第一"}), list({"0002", "第二"})}), "sp_Discrete", ""}),
         list({"splTA003", "20240101~20241231", "sp_Range", ""})});
}

// The answer of reading a set back, as GETUSERDEFOPTION mode 2 gives it.
Variant readAnswer(const Variant& rows) {
    QList<Variant> answer{Variant(qint64(rows.count()))};
    answer += rows.elements();
    return list(answer);
}

// A services object of one installation, signed in as one user, as `corvane open` makes it.
struct Client {
    Variant manager;

    Variant counter(const QString& function, const Variant& params) {
        Variant p = params;
        VariantArgs args{Variant(function), Variant::reference(p), list({"SDTest", "SDTest"})};
        return platform::invoke(platform::invoke(manager, QStringLiteral("Com_Counter")), "GetCounter", args);
    }
    Variant sysInfo(const QString& company) {
        return platform::invoke(platform::invoke(manager, QStringLiteral("Com_VarManager")), "GetSysInfo",
                                {Variant(company)});
    }
};

// The services of the installation `inst` for `user`, reaching the application server the way the
// installation's configuration says.
Client clientOf(const Installation& inst, const QString& user) {
    qputenv("CORVANE_REGISTRY", inst.registry.toUtf8());
    host::registerHostServices(inst.database, inst.dir + QStringLiteral("/Help"), user,
                               host::appServerForServices(user));
    Client c{Variant(platform::CreateAutomationObject(QStringLiteral("AnvorWorkCenter.Manager")))};
    platform::invoke(c.manager, QStringLiteral("Connect"));
    return c;
}

// Keys and values of a GetSysInfo answer, "key=value" joined by "|", with the answer's bounds.
QString sysInfoText(const Variant& v) {
    if (!v.isArray() || v.dimensions() != 2)
        return QStringLiteral("no array: ") + v.typeName();
    QStringList parts{QStringLiteral("%1..%2 x %3..%4")
                          .arg(v.lowBound(1))
                          .arg(v.highBound(1))
                          .arg(v.lowBound(2))
                          .arg(v.highBound(2))};
    for (int i = v.lowBound(2); i <= v.highBound(2); ++i)
        parts << v.at(0, i).toText() + QLatin1Char('=') + v.at(1, i).toText();
    return parts.join(QLatin1Char('|'));
}

qint64 scalar(const QString& target, const QString& sql) {
    return host::queryScalar(*host::openSqlConnection(target), sql);
}

// A server installation served by `corvane serve` on 127.0.0.2, and two client installations of
// their own (each with its own database file) whose configuration names that server.
struct Deployment {
    Installation server, first, second;
    Server process;
    QString target; // the server's database

    bool create(const QString& folder, bool postgres) {
        if (!server.createServing(folder + QStringLiteral("/server"), postgres, 6, &target) ||
            !first.create(folder + QStringLiteral("/first"), 2) ||
            !second.create(folder + QStringLiteral("/second"), 2))
            return false;
        // Plain TCP on 127.0.0.2, which the installation's certificate does not name; the users
        // sign in with the server's passwords.
        server.setServer(QStringLiteral("Certificate"), QString());
        server.setServer(QStringLiteral("PrivateKey"), QString());
        if (!process.start(server, QStringLiteral("127.0.0.2")))
            return false;
        for (const Installation* client : {&first, &second})
            pointAt(*client, process.port);
        return true;
    }
    // The clients of this process sign in with this server's passwords.
    void signInHere() const {
        for (auto it = server.passwords.cbegin(); it != server.passwords.cend(); ++it)
            platform::RemoteProtocol::setClientSignIn({it.key(), it.value()});
    }
    void pointAt(const Installation& client, quint16 port) const {
        client.setClient(QStringLiteral("ComputerName"), QStringLiteral("127.0.0.2"));
        client.setClient(QStringLiteral("ServerPort"), QString::number(port));
        client.setClient(QStringLiteral("SharedKey"), server.sharedKey);
        client.setClient(QStringLiteral("UseTLS"), QStringLiteral("0"));
        client.setClient(QStringLiteral("ReadTimeout"), QStringLiteral("5000"));
    }
};

} // namespace

// The host services of several installations sharing the condition sets and the system
// information of one application server over loopback TCP.
class tst_RemoteConditionSets : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Deployment> m_sqlite, m_postgres;

    Deployment& deployment(bool postgres) {
        Deployment& d = postgres ? *m_postgres : *m_sqlite;
        d.signInHere();
        return d;
    }

    static void addDatabases() {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        host::registerAppServer();
        m_sqlite = std::make_unique<Deployment>();
        QVERIFY(m_sqlite->create(m_dir.filePath(QStringLiteral("sqlite")), false));
        m_postgres = std::make_unique<Deployment>();
        QVERIFY(m_postgres->create(m_dir.filePath(QStringLiteral("pg")), true));
    }
    void cleanupTestCase() {
        host::unregisterHostServices();
        platform::ProgIdRegistry::instance().remove(QString::fromLatin1(host::AppServer::ProgId));
        qunsetenv("CORVANE_REGISTRY");
    }

    void setsAreSharedBetweenInstallations_data() { addDatabases(); }
    void setsAreSharedBetweenInstallations() {
        QFETCH(bool, postgres);
        Deployment& d = deployment(postgres);
        const QString code = QString::fromLatin1(QTest::currentDataTag()).left(2).toUpper();
        const QString shared = QStringLiteral("S") + code, own = QStringLiteral("P") + code;

        // The super user shares a set and AMY keeps one to herself, both on the first installation.
        Client kt = clientOf(d.first, QStringLiteral("KT"));
        Client amy = clientOf(d.first, QStringLiteral("AMY"));
        QCOMPARE(kt.counter("INSERTUSERDEFOPTION",
                            list({"SDTest", "KT", shared, "共用", "ZEZE02", setRows("A1"), "Y"})),
                 Variant(true));
        QCOMPARE(amy.counter("INSERTUSERDEFOPTION",
                             list({"SDTest", "AMY", own, "私人", "ZEZE02", setRows("A2"), "N"})),
                 Variant(true));

        // DS on the second installation lists his own and the shared set, not AMY's private one,
        // and loads the shared set as it was saved.
        Client ds = clientOf(d.second, QStringLiteral("DS"));
        const Variant listed = ds.counter("GETUSERDEFOPTION", list({"1", "SDTest", "DS", "ZEZE02"}));
        QCOMPARE(host::VariantJson::encode(listed),
                 host::VariantJson::encode(list(
                     {qint64(2), list({"01", "新模未列印", "Y", "DS"}), list({shared, "共用", "Y", "KT"})})));
        QCOMPARE(host::VariantJson::encode(
                     ds.counter("GETUSERDEFOPTION", list({"2", "SDTest", "KT", "ZEZE02", shared}))),
                 host::VariantJson::encode(readAnswer(setRows("A1"))));
        // AMY sees her own set first, then the shared ones.
        QCOMPARE(host::VariantJson::encode(
                     amy.counter("GETUSERDEFOPTION", list({"1", "SDTest", "AMY", "ZEZE02"}))),
                 host::VariantJson::encode(
                     list({qint64(3), list({own, "私人", "N", "AMY"}), list({"01", "新模未列印", "Y", "DS"}),
                           list({shared, "共用", "Y", "KT"})})));

        // What DS may not do is refused on the server for the user he signed in as, whatever owner
        // the parameters name; each refusal answers nothing and is logged with its reason.
        const QList<QPair<QString, Variant>> refused{
            {"GETUSERDEFOPTION", list({"2", "SDTest", "AMY", "ZEZE02", own})},
            {"GETUSERDEFOPTION", list({"1", "SDTest", "AMY", "ZEZE02"})},
            {"DELUSERDEFOPTION", list({"SDTest", "AMY", own, "ZEZE02"})},
            {"INSERTUSERDEFOPTION", list({"SDTest", "AMY", own, "冒名", "ZEZE02", setRows("X"), "N"})},
            {"INSERTUSERDEFOPTION", list({"SDTest", "DS", "D1", "分享", "ZEZE02", setRows("X"), "Y"})},
        };
        for (const auto& [function, params] : refused) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(function + QStringLiteral(": refused, ")));
            const Variant answer = ds.counter(function, params);
            QVERIFY2(answer.isEmpty(),
                     qPrintable(function + QStringLiteral(" answered ") + answer.typeName()));
        }
        const QString ownRows =
            QStringLiteral("SELECT count(*) FROM ADMMV WHERE MV002 = 'AMY' AND MV003 = '%1'").arg(own);
        QCOMPARE(scalar(d.target, ownRows), 3);
        QCOMPARE(scalar(d.target, QStringLiteral("SELECT count(*) FROM ADMMU WHERE MU003 = 'D1'")), 0);

        // The sets are in the server's database only, not in either installation's own file.
        for (const Installation* client : {&d.first, &d.second})
            QCOMPARE(scalar(client->database,
                            QStringLiteral("SELECT count(*) FROM ADMMU WHERE MU003 IN ('%1', '%2')")
                                .arg(shared, own)),
                     0);

        // The owner deletes her set; the super user deletes the shared one from the other installation.
        QCOMPARE(amy.counter("DELUSERDEFOPTION", list({"SDTest", "AMY", own, "ZEZE02"})), Variant(true));
        QCOMPARE(clientOf(d.second, QStringLiteral("KT"))
                     .counter("DELUSERDEFOPTION", list({"SDTest", "KT", shared, "ZEZE02"})),
                 Variant(true));
        QCOMPARE(scalar(d.target, ownRows), 0);
        QCOMPARE(
            host::VariantJson::encode(ds.counter("GETUSERDEFOPTION", list({"1", "SDTest", "DS", "ZEZE02"}))),
            host::VariantJson::encode(list({qint64(1), list({"01", "新模未列印", "Y", "DS"})})));
    }

    void systemInformationIsTheServers_data() { addDatabases(); }
    void systemInformationIsTheServers() {
        QFETCH(bool, postgres);
        Deployment& d = deployment(postgres);
        const QString changed = QStringLiteral("changed on the server %1").arg(QTest::currentDataTag());
        host::openSqlConnection(d.target)->execute(
            QStringLiteral("UPDATE CMSSI SET SI003 = ?1 WHERE SI001 = 'SDTest' AND SI002 = 'NRV002'"),
            {changed});

        const QString remote =
            sysInfoText(clientOf(d.second, QStringLiteral("DS")).sysInfo(QStringLiteral("SDTest")));
        // In-process on the server's installation: its own file, or the in-process server on PostgreSQL.
        const QString inProcess =
            sysInfoText(clientOf(d.server, QStringLiteral("DS")).sysInfo(QStringLiteral("SDTest")));
        QCOMPARE(remote, inProcess);
        QVERIFY2(remote.contains(QStringLiteral("NRV002=") + changed), qPrintable(remote));
        QCOMPARE(remote, sysInfoText(host::systemInformation(*host::openSqlConnection(d.target), "SDTest")));
        // The client's own copy, frozen at install, is not what it was answered.
        host::SqliteConnection local(d.second.database);
        QVERIFY(!sysInfoText(host::systemInformation(local, "SDTest")).contains(changed));

        // A company the server does not know answers empty, as in-process; the server's reason is logged.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("GetSysInfo: .*unknown company")));
        QVERIFY(clientOf(d.second, QStringLiteral("DS")).sysInfo(QStringLiteral("NOSUCHCO")).isEmpty());
    }

    void setsOfTheInProcessServerOnPostgres() {
        // The server installation itself runs the application server in-process on PostgreSQL: a
        // set saved there is the one the remote clients see.
        Deployment& d = deployment(true);
        Client kt = clientOf(d.server, QStringLiteral("KT"));
        QCOMPARE(kt.counter("INSERTUSERDEFOPTION",
                            list({"SDTest", "KT", "LOCAL", "本機", "ZEZE02", setRows("L1"), "Y"})),
                 Variant(true));
        QCOMPARE(scalar(d.target, QStringLiteral("SELECT count(*) FROM ADMMV WHERE MV003 = 'LOCAL'")), 3);
        QCOMPARE(
            scalar(d.server.database, QStringLiteral("SELECT count(*) FROM ADMMU WHERE MU003 = 'LOCAL'")), 0);
        QCOMPARE(host::VariantJson::encode(
                     clientOf(d.first, QStringLiteral("AMY"))
                         .counter("GETUSERDEFOPTION", list({"2", "SDTest", "KT", "ZEZE02", "LOCAL"}))),
                 host::VariantJson::encode(readAnswer(setRows("L1"))));
    }

    void serverGoneIsACodedError() {
        Deployment& d = deployment(false);
        Server again;
        QVERIFY(again.start(d.server, QStringLiteral("127.0.0.2")));
        d.pointAt(d.first, again.port);
        Client amy = clientOf(d.first, QStringLiteral("AMY"));
        const Variant listing = list({"1", "SDTest", "AMY", "ZEZE02"});
        const QString before = host::VariantJson::encode(amy.counter("GETUSERDEFOPTION", listing));
        QVERIFY2(before.contains(QStringLiteral("新模未列印")), qPrintable(before));

        again.killHard();
        // The call in flight finds the connection broken; the next one finds no server at all.
        QVERIFY2(
            errorOf([&] { amy.counter("GETUSERDEFOPTION", listing); }).startsWith(QLatin1String("E;000007;")),
            "a broken connection was not reported as one");
        const QString notReached = errorOf([&] { amy.counter("GETUSERDEFOPTION", listing); });
        QVERIFY2(notReached.startsWith(QLatin1String("E;000006;")) &&
                     notReached.contains(QStringLiteral("127.0.0.2:%1").arg(again.port)),
                 qPrintable(notReached));
        QVERIFY(
            errorOf([&] { amy.sysInfo(QStringLiteral("SDTest")); }).startsWith(QLatin1String("E;000006;")));

        // Once a server answers again, the same services object goes on without being made anew.
        QVERIFY(again.start(d.server, QStringLiteral("127.0.0.2"), {}, again.port));
        QCOMPARE(host::VariantJson::encode(amy.counter("GETUSERDEFOPTION", listing)), before);
        QVERIFY(!amy.sysInfo(QStringLiteral("SDTest")).isEmpty());
        d.pointAt(d.first, d.process.port);
    }
};

QTEST_GUILESS_MAIN(tst_RemoteConditionSets)
#include "tst_remoteconditionsets.moc"
