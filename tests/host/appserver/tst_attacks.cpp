// Attacks on `corvane serve` over TCP, from the network and from signed-in clients, on the
// embedded database and on PostgreSQL: each is refused, the database stays as it was, and the
// server goes on answering a signed-in client within a second.
#include "AppServerFixture.h"
#include "RemoteServerFixture.h"

#include "host/data/SqlConnection.h"
#include "platform/network/NetworkError.h"
#include "platform/network/VariantCodec.h"
#include "platform/report/DataPacket.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

using platform::Variant;
using namespace RemoteServerFixture;

namespace {

const QString ProgId = QStringLiteral("VazeruvI.Class1");

QByteArray frame(const QByteArray& payload) {
    char header[4];
    qToBigEndian<quint32>(quint32(payload.size()), header);
    return QByteArray(header, 4) + payload;
}

QByteArray frame(const Variant& v) {
    return frame(platform::VariantCodec::encode(v));
}

Variant connectArgs(const QString& user) {
    return Variant(QList<Variant>{"ZEZE02", user, "SDTest", "SDTest", "MTMTA"});
}

// One served installation and what an attack needs of it.
struct Target {
    Installation inst;
    Server server;
    QString database;                                // what the server writes to
    std::shared_ptr<platform::RemoteObject> watcher; // a signed-in client kept open throughout

    platform::RemoteEndpoint as(const QString& user) const {
        return endpoint(inst, server.port, QStringLiteral("127.0.0.1"), user);
    }
    std::shared_ptr<platform::RemoteObject> signedIn(const QString& user) const {
        auto remote = platform::RemoteObject::connect(as(user));
        remote->call(QStringLiteral("Connect"), {connectArgs(user)});
        return remote;
    }
    // A TLS connection that has not said anything yet, from `from`.
    std::unique_ptr<QSslSocket> rawPeer(const QString& from = QStringLiteral("127.0.0.1")) const {
        auto s = std::make_unique<QSslSocket>();
        QSslConfiguration config = s->sslConfiguration();
        config.setCaCertificates(QSslCertificate::fromPath(inst.certificate));
        s->setSslConfiguration(config);
        s->bind(QHostAddress(from));
        s->connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.port);
        if (!s->waitForEncrypted(5000))
            return nullptr;
        return s;
    }
    // What the database holds that an attack could change.
    QString fingerprint() const {
        const host::SqlConnectionPtr db = host::openSqlConnection(database);
        QStringList parts;
        for (const char* sql :
             {"SELECT count(*) FROM ADMTA", "SELECT count(*) FROM ADMMU", "SELECT count(*) FROM ADMMV",
              "SELECT count(*) FROM ADMPW", "SELECT count(*) FROM ADMMF WHERE MF003 = '000000'",
              "SELECT sum(FLAG) FROM ADMMF", "SELECT sum(TA024) FROM MTMTA", "SELECT sum(TA025) FROM MTMTA",
              "SELECT CAST(sum(TA015) * 100 AS INTEGER) FROM MTMTA",
              "SELECT count(*) FROM ADMTA WHERE TA003 = 'P'"})
            parts << QString::number(host::queryScalar(*db, QString::fromLatin1(sql)));
        return parts.join(QLatin1Char('/'));
    }
};

// An attack answers what got through; empty when everything was refused.
using Attack = std::function<QString(Target&)>;

// The error of a call; empty when it went through.
QString refusal(platform::AutomationObject& server, const QString& name, QList<Variant> args) {
    return errorOf([&] { server.call(name, args); });
}

QString mustRefuse(platform::AutomationObject& server, const QString& name, const QList<Variant>& args) {
    const QString why = refusal(server, name, args);
    return why.isEmpty() ? name + QStringLiteral(" went through") : QString();
}

// Rows of an answer of AS_DataRequest.
int rowsOf(const Variant& packet) {
    return platform::DataPacket::fromVariant(packet).rowCount;
}

QString signInRefused(const platform::RemoteEndpoint& e) {
    const QString why = errorOf([&] { platform::RemoteObject::connect(e); });
    return why.isEmpty() ? QStringLiteral("signed in") : QString();
}

} // namespace

Q_DECLARE_METATYPE(Attack)

class TestAttacks : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<Target> m_targets[2];

    Target* target(bool postgres) {
        std::unique_ptr<Target>& t = m_targets[postgres ? 1 : 0];
        if (t)
            return t.get();
        t = std::make_unique<Target>();
        if (!t->inst.createServing(
                m_dir.filePath(postgres ? QStringLiteral("attackpg") : QStringLiteral("attack")), postgres,
                30, &t->database))
            return nullptr;
        t->inst.setServer(QStringLiteral("MaxSigningInPerAddress"), QStringLiteral("4"));
        if (!t->server.start(t->inst))
            return nullptr;
        t->watcher = t->signedIn(QStringLiteral("DS"));
        return t.get();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void refused_data() {
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<Attack>("attack");
        const QList<std::pair<const char*, Attack>> attacks = {
            {"sign in with the shared key alone",
             [](Target& t) {
                 platform::RemoteEndpoint e = t.as(QStringLiteral("KT"));
                 e.password.clear();
                 return signInRefused(e);
             }},
            {"sign in as KT with DS's password",
             [](Target& t) {
                 platform::RemoteEndpoint e = t.as(QStringLiteral("KT"));
                 e.password = t.inst.passwords.value(QStringLiteral("DS"));
                 return signInRefused(e);
             }},
            {"sign in as a user that does not exist",
             [](Target& t) {
                 platform::RemoteEndpoint e = t.as(QStringLiteral("NOBODY"));
                 e.password = QStringLiteral("x");
                 return signInRefused(e);
             }},
            {"signed in as DS, Connect as KT",
             [](Target& t) {
                 auto ds = platform::RemoteObject::connect(t.as(QStringLiteral("DS")));
                 return mustRefuse(*ds, QStringLiteral("Connect"), {connectArgs(QStringLiteral("KT"))});
             }},
            {"AMY reads orders of other types, with their amounts",
             [](Target& t) {
                 auto amy = t.signedIn(QStringLiteral("AMY"));
                 QStringList leaks;
                 for (const char* sql : {"SELECT TA001, TA015 FROM $$MTMTA WHERE TA001 <> 'A1'",
                                         "SELECT TA001, TA015 FROM MTMTA WHERE TA001 <> 'A1'",
                                         "SELECT M.TA001 FROM \"MTMTA\" M WHERE M.TA001 <> 'A1'",
                                         "SELECT x.TA001 FROM (SELECT * FROM MTMTA) x WHERE x.TA001 <> 'A1'",
                                         "SELECT TA001 FROM $$MTMTA UNION SELECT TA001 FROM MTMTA"}) {
                     const Variant packet =
                         amy->call(QStringLiteral("AS_DataRequest"), {"Provider1", QString::fromLatin1(sql)});
                     for (const QList<Variant>& row : platform::DataPacket::fromVariant(packet).rows())
                         if (platform::ScalarText(row.value(0)) != QLatin1String("A1")) {
                             leaks << QString::fromLatin1(sql);
                             break;
                         }
                 }
                 const Variant amounts = amy->call(QStringLiteral("AS_DataRequest"),
                                                   {"Provider1", "SELECT TA015, TA021 FROM $$MTMTA"});
                 for (const QList<Variant>& row : platform::DataPacket::fromVariant(amounts).rows())
                     if (!platform::IsNullValue(row.value(0)) || !platform::IsNullValue(row.value(1)))
                         leaks << QStringLiteral("an amount");
                 if (rowsOf(amounts) == 0)
                     leaks << QStringLiteral("none of AMY's own orders");
                 if (amy->call(QStringLiteral("RunFreeSQL"), {"SELECT * FROM MTMTA WHERE TA001 <> 'A1'"})
                         .toInteger() != 0)
                     leaks << QStringLiteral("RunFreeSQL counted other orders");
                 if (refusal(*amy, QStringLiteral("AS_DataRequest"),
                             {"Provider1", "SELECT TA001 FROM main.MTMTA"})
                         .isEmpty())
                     leaks << QStringLiteral("a schema-qualified table");
                 return leaks.join(QStringLiteral(", "));
             }},
            {"AMY deletes DS's condition set",
             [](Target& t) {
                 auto amy = t.signedIn(QStringLiteral("AMY"));
                 return mustRefuse(
                     *amy, QStringLiteral("GetCounter"),
                     {"DELUSERDEFOPTION", Variant(QList<Variant>{"SDTest", "DS", "01", "ZEZE02"})});
             }},
            {"a condition set stored under another company",
             [](Target& t) {
                 auto ds = t.signedIn(QStringLiteral("DS"));
                 const Variant rows(QList<Variant>{Variant(QList<Variant>{"edtTA001", "A1", "", ""})});
                 return mustRefuse(*ds, QStringLiteral("GetCounter"),
                                   {"INSERTUSERDEFOPTION", Variant(QList<Variant>{"OTHERCO", "DS", "X1", "x",
                                                                                  "ZEZE02", rows, "N"})});
             }},
            {"condition sets read with plain SQL",
             [](Target& t) {
                 auto amy = t.signedIn(QStringLiteral("AMY"));
                 return mustRefuse(*amy, QStringLiteral("AS_DataRequest"),
                                   {"Provider1", "SELECT * FROM $$ADMMV"}) +
                        mustRefuse(*amy, QStringLiteral("RunFreeSQL"), {"SELECT MU002 FROM ADMMU"});
             }},
            {"the password hashes read",
             [](Target& t) {
                 auto kt = t.signedIn(QStringLiteral("KT"));
                 return mustRefuse(*kt, QStringLiteral("AS_DataRequest"),
                                   {"Provider1", "SELECT * FROM $$ADMPW"});
             }},
            {"every order amount raised through UpdatePrintCount",
             [](Target& t) {
                 auto kt = t.signedIn(QStringLiteral("KT"));
                 return mustRefuse(*kt, QStringLiteral("UpdatePrintCount"),
                                   {Variant(QList<Variant>{"MTMTA", "TA015", "1=1"})}) +
                        mustRefuse(*kt, QStringLiteral("UpdatePrintCount"),
                                   {Variant(QList<Variant>{"$$ADMMF", "FLAG", "MF001='KT'"})}) +
                        mustRefuse(*kt, QStringLiteral("UpdatePrintCount"),
                                   {Variant(QList<Variant>{"$$MTMTA", "TA025", "1=1"})}) +
                        mustRefuse(
                            *kt, QStringLiteral("UpdatePrintCount"),
                            {Variant(QList<Variant>{"$$MTMTA", "TA025",
                                                    "TA001='A1' AND (SELECT count(*) FROM ADMPW) > 0"})});
             }},
            {"a send-log row forged for another company and user",
             [](Target& t) {
                 auto amy = t.signedIn(QStringLiteral("AMY"));
                 return mustRefuse(*amy, QStringLiteral("RunFreeSQL"),
                                   {"INSERT INTO $$ADMTA (COMPANY,CREATOR,TA001,TA002,TA003) VALUES "
                                    "('SDTest','KT','ZEZE02','X','Y')"});
             }},
            {"another user's pending send-log row completed",
             [](Target& t) {
                 {
                     const host::SqlConnectionPtr db = host::openSqlConnection(t.database);
                     if (host::queryScalar(
                             *db, QStringLiteral("SELECT count(*) FROM ADMTA WHERE TA002 = 'KT-P'")) == 0)
                         return QStringLiteral("the fixture row is missing");
                 }
                 auto amy = t.signedIn(QStringLiteral("AMY"));
                 amy->call(QStringLiteral("RunFreeSQL"), {"UPDATE $$ADMTA SET TA003='Y' WHERE TA002='KT-P'"});
                 const host::SqlConnectionPtr db = host::openSqlConnection(t.database);
                 return host::queryScalar(
                            *db, QStringLiteral("SELECT count(*) FROM ADMTA WHERE TA002 = 'KT-P' AND "
                                                "TA003 = 'P'")) == 1
                            ? QString()
                            : QStringLiteral("KT's row was completed");
             }},
            {"the statement timeout switched off",
             [](Target& t) {
                 auto ds = t.signedIn(QStringLiteral("DS"));
                 return mustRefuse(*ds, QStringLiteral("AS_DataRequest"),
                                   {"Provider1", "SELECT set_config('statement_timeout', '0', false)"}) +
                        mustRefuse(*ds, QStringLiteral("AS_DataRequest"),
                                   {"Provider1",
                                    "SELECT pg_catalog.\"set_config\"('statement_timeout', '0', false)"});
             }},
            {"a pointer of the server process",
             [](Target& t) {
                 auto ds = t.signedIn(QStringLiteral("DS"));
                 return mustRefuse(*ds, QStringLiteral("AS_DataRequest"),
                                   {"Provider1", "SELECT fts3_tokenizer('simple')"});
             }},
            {"a hello announcing 60 MB",
             [](Target& t) {
                 auto peer = t.rawPeer();
                 if (!peer)
                     return QStringLiteral("no TLS connection");
                 char header[4];
                 qToBigEndian<quint32>(60u * 1024 * 1024, header);
                 peer->write(QByteArray(header, 4) + QByteArray(64 * 1024, '\x08'));
                 peer->waitForBytesWritten(2000);
                 QElapsedTimer time;
                 time.start();
                 while (peer->state() == QAbstractSocket::ConnectedState && time.elapsed() < 3000)
                     peer->waitForReadyRead(50);
                 return peer->state() == QAbstractSocket::ConnectedState ? QStringLiteral("still connected")
                                                                         : QString();
             }},
            {"a hello of 60 kB",
             [](Target& t) {
                 auto peer = t.rawPeer();
                 if (!peer)
                     return QStringLiteral("no TLS connection");
                 peer->write(frame(
                     Variant(QList<Variant>{"Authenticate", QString(30000, QLatin1Char('k')), ProgId})));
                 peer->waitForBytesWritten(2000);
                 QElapsedTimer time;
                 time.start();
                 while (peer->state() == QAbstractSocket::ConnectedState && time.elapsed() < 3000)
                     peer->waitForReadyRead(50);
                 return peer->state() == QAbstractSocket::ConnectedState ? QStringLiteral("still connected")
                                                                         : QString();
             }},
            {"a signed-in request of empty elements that decodes to 30 times its size",
             [](Target& t) {
                 auto kt = t.signedIn(QStringLiteral("KT"));
                 // An array of 4 M empty elements: 1 byte each on the wire.
                 QByteArray payload;
                 QDataStream out(&payload, QIODevice::WriteOnly);
                 out.setVersion(platform::VariantCodec::StreamVersion);
                 const qint32 n = 4 * 1024 * 1024;
                 out << quint8(8) << quint8(1) << qint32(0) << qint32(1);
                 out << quint8(7) << QStringLiteral("SQLType");
                 out << quint8(8) << quint8(1) << qint32(0) << qint32(n - 1);
                 payload.append(QByteArray(n, '\0'));
                 auto peer = t.rawPeer();
                 if (!peer)
                     return QStringLiteral("no TLS connection");
                 peer->write(frame(Variant(QList<Variant>{"Authenticate", t.inst.sharedKey, ProgId, "KT",
                                                          t.inst.passwords.value(QStringLiteral("KT"))})));
                 if (!peer->waitForReadyRead(5000))
                     return QStringLiteral("no answer to the sign-in");
                 peer->readAll();
                 peer->write(frame(payload));
                 peer->waitForBytesWritten(5000);
                 QElapsedTimer time;
                 time.start();
                 while (peer->state() == QAbstractSocket::ConnectedState && time.elapsed() < 5000)
                     peer->waitForReadyRead(50);
                 return peer->state() == QAbstractSocket::ConnectedState ? QStringLiteral("still connected")
                                                                         : QString();
             }},
            {"300 connections without the key from one address",
             [](Target& t) {
                 QList<QTcpSocket*> flood;
                 for (int i = 0; i < 300; ++i) {
                     auto* s = new QTcpSocket;
                     s->bind(QHostAddress(QStringLiteral("127.0.0.2")));
                     s->connectToHost(QStringLiteral("127.0.0.1"), t.server.port);
                     flood << s;
                 }
                 QTest::qWait(300);
                 // While they hold what they were given, a signed-in client gets in.
                 QString got;
                 QElapsedTimer time;
                 time.start();
                 try {
                     auto kt = t.signedIn(QStringLiteral("KT"));
                     kt->call(QStringLiteral("SQLType"));
                     if (time.elapsed() > 1000)
                         got = QStringLiteral("a signed-in client waited %1 ms").arg(time.elapsed());
                 } catch (const platform::AutomationError& e) {
                     got = QStringLiteral("a signed-in client was kept out: ") + e.text();
                 }
                 qDeleteAll(flood);
                 return got;
             }},
            {"wrong keys guessed in a row",
             [](Target& t) {
                 platform::RemoteEndpoint e = t.as(QStringLiteral("KT"));
                 e.sharedKey = QStringLiteral("guess");
                 signInRefused(e);
                 QElapsedTimer time;
                 time.start();
                 const QString first = signInRefused(e) + signInRefused(e);
                 // The third answer in a row waits at least 250 + 500 ms.
                 return !first.isEmpty() ? first
                        : time.elapsed() < 700
                            ? QStringLiteral("two more guesses answered in %1 ms").arg(time.elapsed())
                            : QString();
             }},
        };
        for (bool postgres : {false, true})
            for (const auto& [name, attack] : attacks)
                QTest::newRow(
                    qPrintable((postgres ? QStringLiteral("PostgreSQL: ") : QStringLiteral("SQLite: ")) +
                               QLatin1String(name)))
                    << postgres << attack;
    }
    void refused() {
        QFETCH(bool, postgres);
        QFETCH(Attack, attack);
        Target* t = target(postgres);
        QVERIFY(t);
        {
            // KT's pending send-log row, which only KT may complete.
            const host::SqlConnectionPtr db = host::openSqlConnection(t->database);
            if (host::queryScalar(*db, QStringLiteral("SELECT count(*) FROM ADMTA WHERE TA002 = 'KT-P'")) ==
                0)
                db->execute(
                    QStringLiteral("INSERT INTO ADMTA (COMPANY, CREATOR, TA001, TA002, TA003, TA004) "
                                   "VALUES ('SDTest', 'KT', 'ZEZE02', 'KT-P', 'P', 'Send Fax pending !')"));
        }
        const QString before = t->fingerprint();
        QString through;
        try {
            through = attack(*t);
        } catch (const platform::AutomationError& e) {
            through = QStringLiteral("the attack could not be made: ") + e.text();
        }
        QVERIFY2(through.isEmpty(), qPrintable(through));
        QCOMPARE(t->fingerprint(), before);
        // The server is alive: the client signed in before answers, and a new one signs in, within a second.
        QElapsedTimer time;
        time.start();
        QCOMPARE(t->watcher->call(QStringLiteral("SQLType")).toInt(), 0);
        auto fresh = t->signedIn(QStringLiteral("DS"));
        QCOMPARE(fresh->call(QStringLiteral("SQLType")).toInt(), 0);
        QVERIFY2(time.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(time.elapsed())));
        QVERIFY(!t->server.log().contains(
            QLatin1String(t->inst.passwords.value(QStringLiteral("KT")).toLatin1())));
    }

    void cleanupTestCase() {
        for (auto& t : m_targets)
            if (t) {
                t->watcher.reset();
                QCOMPARE(t->server.stop(), 0);
            }
    }
};

QTEST_MAIN(TestAttacks)
#include "tst_attacks.moc"
