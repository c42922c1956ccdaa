#include "AppServerFixture.h"

#include "host/data/Database.h"
#include "platform/automation/ProgIdRegistry.h"
#include "platform/report/DataPacket.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <atomic>

// Lets the options travel as a column of test data, which dataRequestLimits_data() needs.
Q_DECLARE_METATYPE(host::AppServerOptions)

using platform::AutomationError;
using platform::Variant;

namespace {

// call() takes a list of arguments, so an operation that expects one array needs its elements
// wrapped: {list({a, b})} is one argument, {a, b} would be two.
Variant list(const QList<Variant>& v) {
    return Variant(v);
}

} // namespace

class TestAppServer : public QObject {
    Q_OBJECT

    AppServerFixture m_fx;

private slots:
    void initTestCase() {
        m_fx.create(60);
        // A second company database beside the main one.
        QVERIFY(QFile::copy(m_fx.file, m_fx.dir.filePath(QStringLiteral("Branch.db"))));
    }

    void connectChecks_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("error"); // empty: connects
        QTest::newRow("demo user") << "DS"
                                   << "SDTest"
                                   << "SDTest"
                                   << "";
        QTest::newRow("database given with extension") << "KT"
                                                       << "SDTest"
                                                       << "sdtest.db"
                                                       << "";
        QTest::newRow("database beside the main one") << "KT"
                                                      << "SDTest"
                                                      << "Branch"
                                                      << "";
        QTest::newRow("no database name: the main one") << "KT"
                                                        << "SDTest"
                                                        << ""
                                                        << "";
        QTest::newRow("unknown user") << "NOBODY"
                                      << "SDTest"
                                      << "SDTest"
                                      << "unknown user \"NOBODY\"";
        QTest::newRow("unknown company") << "KT"
                                         << "ACME"
                                         << "SDTest"
                                         << "unknown company \"ACME\"";
        QTest::newRow("user of another company") << "OUTSIDER"
                                                 << "SDTest"
                                                 << "SDTest"
                                                 << "user \"OUTSIDER\" does not belong to company \"SDTest\"";
        QTest::newRow("unknown database") << "KT"
                                          << "SDTest"
                                          << "Other"
                                          << "Unknown database \"Other\"";
        QTest::newRow("database name as a path") << "KT"
                                                 << "SDTest"
                                                 << "../SDTest"
                                                 << "Unknown database";
        QTest::newRow("no user") << ""
                                 << "SDTest"
                                 << "SDTest"
                                 << "no user ID";
    }
    void connectChecks() {
        QFETCH(QString, user);
        QFETCH(QString, company);
        QFETCH(QString, database);
        QFETCH(QString, error);
        {
            host::Database db(m_fx.file);
            db.exec(QStringLiteral(
                "INSERT OR IGNORE INTO CMSML (ML001, ML002) VALUES ('OTHERCO', 'x');"
                "INSERT OR IGNORE INTO ADMMF (COMPANY, MF001, MF002) VALUES ('OTHERCO', 'OUTSIDER', 'x')"));
        }
        host::AppServer server(m_fx.settings());
        const QString got = errorOf([&] {
            server.call(QStringLiteral("Connect"), {list({"ZEZE02", user, company, database, "MTMTA"})});
        });
        if (error.isEmpty()) {
            QCOMPARE(got, QString());
            QCOMPARE(server.call(QStringLiteral("SQLType")).toInt(), 0);
        } else {
            QVERIFY2(got.contains(error), qPrintable(got));
            // Nothing else works on a connection that did not connect.
            QVERIFY(errorOf([&] {
                        server.call(QStringLiteral("PowerData"));
                    }).contains(QLatin1String("not connected")));
        }
    }

    void refusedBeforeConnect_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Variant>("argument");
        QTest::newRow("PowerData") << "PowerData" << Variant();
        QTest::newRow("SQLType") << "SQLType" << Variant();
        QTest::newRow("RunFreeSQL") << "RunFreeSQL" << Variant("SELECT * FROM $$MTMTA");
        QTest::newRow("UpdatePrintCount") << "UpdatePrintCount" << list({"$$MTMTA", "TA025", "1=1"});
        QTest::newRow("GetTSData") << "GetTSData" << Variant("<FormSet> </FormSet> ");
        QTest::newRow("GetCounter") << "GetCounter" << Variant("GETUSERDEFOPTION");
        QTest::newRow("GetSysInfo") << "GetSysInfo" << Variant("SDTest");
    }
    void refusedBeforeConnect() {
        QFETCH(QString, operation);
        QFETCH(Variant, argument);
        host::AppServer server(m_fx.settings());
        QVERIFY(
            errorOf([&] { server.call(operation, {argument}); }).contains(QLatin1String("not connected")));
        QVERIFY(errorOf([&] {
                    server.call(QStringLiteral("AS_DataRequest"), {"Provider1", "SELECT 1"});
                }).contains(QLatin1String("not connected")));
    }

    // The two users differ in all four expected values; the super user has an empty condition,
    // which means no restriction on rows.
    void powerData_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("group");
        QTest::newRow("user with a data-rights condition and no amount right") << "AMY"
                                                                               << "MTMTA.TA001='A1'"
                                                                               << "000200"
                                                                               << "YNYYYYYN"
                                                                               << "SALES";
        QTest::newRow("super user") << "KT"
                                    << ""
                                    << "000000"
                                    << "YYYYYYYY"
                                    << "ADMIN";
    }
    // Of the answer, element 0 is the rights condition, element 1 a comma-separated text and
    // element 3 the group.
    void powerData() {
        QFETCH(QString, user);
        QFETCH(QString, condition);
        QFETCH(QString, role);
        QFETCH(QString, letters);
        QFETCH(QString, group);
        const Variant p = m_fx.connected(user)->call(QStringLiteral("PowerData"));
        QCOMPARE(p.at(0).toText(), condition);
        // value() gives an empty string past the end, so a text with too few fields fails the
        // comparison and does not crash the test.
        const QStringList fields = p.at(1).toText().split(QLatin1Char(','));
        QCOMPARE(fields.value(0), role);    // field 1
        QCOMPARE(fields.value(3), letters); // field 4
        QCOMPARE(p.at(3).toText(), group);
    }

    void dataRequestPacket() {
        auto server = m_fx.connected();
        const Variant answer = server->call(QStringLiteral("AS_DataRequest"),
                                            {"Provider1", "SELECT TA001, TA025, TA031, TA001+'-'+TA002 AS K "
                                                          "FROM $$MTMTA WHERE TA001='A1' ORDER BY TA002"});
        const platform::DataPacket packet = platform::DataPacket::fromVariant(answer);
        QCOMPARE(packet.fields.size(), 4);
        QCOMPARE(packet.fields[0].type, platform::FieldType::String);
        QCOMPARE(packet.fields[1].type, platform::FieldType::Integer);
        QCOMPARE(packet.fields[2].type, platform::FieldType::Float);
        QCOMPARE(packet.fields[3].type, platform::FieldType::String);
        QCOMPARE(packet.rowCount, m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA001='A1'")));
        QVERIFY(!packet.more);
        QVERIFY(packet.value(0, 3).toText().startsWith(QLatin1String("A1-")));

        const Variant empty = server->call(QStringLiteral("AS_DataRequest"),
                                           {"Provider2", "SELECT TA001 FROM $$MTMTA WHERE TA001='none'"});
        QCOMPARE(platform::DataPacket::fromVariant(empty).rowCount, 0);
    }

    // The statements that would change data leave a trace the test body can see: the update would
    // write 99 into TA025, and the DELETE would empty MTMTA.
    void dataRequestRefuses_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown provider") << "Provider9"
                                          << "SELECT 1"
                                          << "unknown provider";
        QTest::newRow("an update") << "Provider1"
                                   << "UPDATE $$MTMTA SET TA025=99"
                                   << "Only SELECT";
        QTest::newRow("a second statement") << "Provider1"
                                            << "SELECT 1 FROM $$MTMTA; DELETE FROM $$MTMTA"
                                            << "One statement per call";
        // The text of the database engine has to reach the caller, since it names the column at
        // fault.
        QTest::newRow("a database error is passed on") << "Provider1"
                                                       << "SELECT NOSUCH FROM $$MTMTA"
                                                       << "no such column";
        // The literal runs to the end of the text, so the table name after the quote is part of it
        // and the statement cannot be split reliably.
        QTest::newRow("unterminated literal") << "Provider1"
                                              << "SELECT 'x FROM $$MTMTA"
                                              << "Unterminated";
    }
    void dataRequestRefuses() {
        QFETCH(QString, provider);
        QFETCH(QString, sql);
        QFETCH(QString, error);
        auto server = m_fx.connected();
        // Counted beforehand, as the demo data may already contain the value 99.
        const qint64 before = m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA025 = 99"));
        const QString got = errorOf([&] { server->call(QStringLiteral("AS_DataRequest"), {provider, sql}); });
        QVERIFY2(got.contains(error), qPrintable(got));
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA025 = 99")), before);
        // Guards against the DELETE row: an emptied table would also contain no 99 and pass the
        // comparison above.
        QVERIFY(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA")) > 0);
    }

    // RunFreeSQL answers with one number: the rows found for a SELECT, the rows written for an
    // INSERT or UPDATE.
    void runFreeSql() {
        auto server = m_fx.connected();
        const qint64 a1 = m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA001='A1'"));
        QCOMPARE(server->call(QStringLiteral("RunFreeSQL"), {"SELECT * FROM $$MTMTA WHERE TA001='A1'"})
                     .toInteger(),
                 a1);
        // No match is answered with 0, not with an error.
        QCOMPARE(server->call(QStringLiteral("RunFreeSQL"), {"SELECT * FROM $$ADMMQ WHERE MQ002='ZZ'"})
                     .toInteger(),
                 0);

        // The send-log insert as the module writes it; quotes and ";" inside literals stay data.
        Variant sql("INSERT INTO $$ADMTA "
                    "(COMPANY,CREATOR,USR_GROUP,CREATE_DATE,FLAG,TA001,TA002,TA003,TA004,TA005,TA006) "
                    "VALUES ('SDTest','KT','ADMIN','20240101','1','ZEZE02','O''Brien; x','Y','Send e-Mail "
                    "Complete !',"
                    "'10:00:00','20240101')");
        // The text goes in by reference here and by value above; the server has to accept both.
        QCOMPARE(server->call(QStringLiteral("RunFreeSQL"), {Variant::reference(sql)}).toInteger(), 1);
        // In SQL 'O''Brien; x' stands for O'Brien; x. The row is found only if the doubled quote
        // and the semicolon came through unchanged.
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM ADMTA WHERE TA002 = 'O''Brien; x'")), 1);

        // Changes to other tables only where the server's settings name the table.
        const QString update = QStringLiteral("UPDATE $$MTMTA SET TA023=TA023 WHERE TA001='A2'");
        // The update sets TA023 to itself, so it can be tried without altering the vouchers, yet
        // it still counts as a change to MTMTA.
        QVERIFY(errorOf([&] {
                    server->call(QStringLiteral("RunFreeSQL"), {update});
                }).contains(QLatin1String("is refused and nothing was changed")));
        // The table is named without the "$$" prefix that the statement uses.
        host::AppServerOptions options;
        options.freeSqlTables = {QStringLiteral("MTMTA")};
        const qint64 a2 = m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA001='A2'"));
        // SQLite counts each row an UPDATE matches, even when its value stays the same, so the
        // answer is the number of A2 vouchers.
        QCOMPARE(m_fx.connected(QStringLiteral("KT"), options)
                     ->call(QStringLiteral("RunFreeSQL"), {update})
                     .toInteger(),
                 a2);
    }

    void runFreeSqlRefuses_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("error");
        QTest::newRow("batch") << "UPDATE $$MTMTA SET TA025=77; DELETE FROM $$ADMTA"
                               << "One statement per call";
        QTest::newRow("batch hidden after a literal") << "SELECT ';' FROM $$MTMTA; DROP TABLE MTMTA"
                                                      << "One statement";
        QTest::newRow("schema change") << "DROP TABLE MTMTA"
                                       << "Only SELECT, INSERT, UPDATE, DELETE";
        QTest::newRow("attach") << "ATTACH DATABASE '/tmp/x.db' AS x"
                                << "Only SELECT";
        QTest::newRow("empty") << "  "
                               << "no statement";
        QTest::newRow("a user making itself super user")
            << "UPDATE $$ADMMF SET MF003='000000' WHERE MF001='AMY'"
            << "is refused and nothing was changed";
        QTest::newRow("deleting saved condition sets") << "DELETE FROM $$ADMMU"
                                                       << "is refused";
        QTest::newRow("insert into another table")
            << "INSERT INTO $$ADMMF (COMPANY, MF001) VALUES ('SDTest', 'EVE')"
            << "is refused";
        QTest::newRow("send-log insert of selected rows")
            << "INSERT INTO $$ADMTA (TA001, TA002) SELECT MF001, MF002 FROM $$ADMMF"
            << "is refused";
        QTest::newRow("send-log insert that replaces")
            << "INSERT OR REPLACE INTO $$ADMTA (TA001) VALUES ('x')"
            << "is refused";
        QTest::newRow("send-log insert with a sub-query value")
            << "INSERT INTO $$ADMTA (TA001) VALUES ((SELECT MF001 FROM $$ADMMF))"
            << "is refused";
        QTest::newRow("send-log update of every row") << "UPDATE $$ADMTA SET TA003='Y'"
                                                      << "is refused";
        QTest::newRow("send-log update from another column")
            << "UPDATE $$ADMTA SET TA003=TA004 WHERE TA002='K1'"
            << "is refused";
        QTest::newRow("send-log update matching more than literals")
            << "UPDATE $$ADMTA SET TA003='Y' WHERE TA002='K1' OR 1=1"
            << "is refused";
        QTest::newRow("send-log update with a sub-query value")
            << "UPDATE $$ADMTA SET TA004=(SELECT MF002 FROM $$ADMMF) WHERE TA002='K1'"
            << "is refused";
        QTest::newRow("a query that changes data through a function") << "SELECT zeroblob(2000000000)"
                                                                      << "ZEROBLOB";
        QTest::newRow("a send-log row for another creator")
            << "INSERT INTO $$ADMTA (COMPANY,CREATOR,TA001,TA002,TA003) VALUES "
               "('SDTest','DS','ZEZE02','K1','Y')"
            << "the session's own";
        QTest::newRow("a send-log row for another company")
            << "INSERT INTO $$ADMTA (COMPANY,CREATOR,TA001,TA002,TA003) VALUES "
               "('OTHER','KT','ZEZE02','K1','Y')"
            << "the session's own";
        QTest::newRow("a send-log row that names no creator")
            << "INSERT INTO $$ADMTA (TA001,TA002,TA003) VALUES ('ZEZE02','K1','Y')"
            << "names its COMPANY and CREATOR";
        QTest::newRow("a send-log update that changes a row's author")
            << "UPDATE $$ADMTA SET CREATOR='KT' WHERE TA002='K1'"
            << "sets the outcome of a row";
        QTest::newRow("the statement timeout switched off")
            << "SELECT set_config('statement_timeout', '0', false)"
            << "SET_CONFIG";
        QTest::newRow("a function name in quotes") << "SELECT \"set_config\"('statement_timeout', '0', false)"
                                                   << "SET_CONFIG";
        QTest::newRow("a pointer of the server process") << "SELECT fts3_tokenizer('simple')"
                                                         << "FTS3_TOKENIZER";
        QTest::newRow("an extension loaded") << "SELECT load_extension('/tmp/x.so')"
                                             << "LOAD_EXTENSION";
        QTest::newRow("condition sets read with plain SQL") << "SELECT * FROM $$ADMMV"
                                                            << "ADMMV is read only";
        QTest::newRow("password hashes read") << "SELECT PW002 FROM ADMPW"
                                              << "ADMPW is read only";
    }
    void runFreeSqlRefuses() {
        QFETCH(QString, sql);
        QFETCH(QString, error);
        auto server = m_fx.connected();
        const QString state =
            QStringLiteral("SELECT (SELECT COUNT(*) FROM ADMMU) || '/' || (SELECT COUNT(*) FROM "
                           "ADMMF) || '/' || (SELECT COUNT(*) FROM ADMTA) || '/' || (SELECT "
                           "COUNT(*) FROM ADMMF WHERE MF003 = '000000')");
        const QString before = m_fx.text(state);
        const QString got = errorOf([&] { server->call(QStringLiteral("RunFreeSQL"), {sql}); });
        QVERIFY2(got.contains(error), qPrintable(got));
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA025 = 77")), 0);
        QVERIFY(m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA")) > 0);
        QCOMPARE(m_fx.text(state), before);
    }

    void dataRequestLimits_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<host::AppServerOptions>("options");
        QTest::addColumn<QString>("error");
        host::AppServerOptions rows;
        rows.maxRows = 5;
        QTest::newRow("more rows than the limit") << "SELECT * FROM $$MTMTA" << rows << "more than 5 rows";
        host::AppServerOptions bytes;
        bytes.maxAnswerSize = 4000;
        QTest::newRow("a larger answer than the limit")
            << "SELECT * FROM $$MTMTA" << bytes << "larger than 3.9 kB";
        QTest::newRow("an endless recursive query stops at the default row limit")
            << "SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c)"
            << host::AppServerOptions() << "more than 200000 rows";
        host::AppServerOptions value;
        value.maxValueSize = 1024 * 1024;
        QTest::newRow("one value built larger than the limit")
            << "SELECT group_concat('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx') FROM (WITH "
               "RECURSIVE c(x) AS "
               "(SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x < 100000) SELECT x FROM c)"
            << value << "too big";
        host::AppServerOptions time;
        time.statementTimeoutMs = 300;
        QTest::newRow("a statement that runs past the timeout")
            << "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x "
               "FROM c)"
            << time << "ran longer than 300 ms";
        QTest::newRow("zeroblob") << "SELECT length(zeroblob(2000000000)) FROM $$MTMTA"
                                  << host::AppServerOptions() << "does not run ZEROBLOB()";
        QTest::newRow("repeat") << "SELECT REPEAT('x', 2000000000)" << host::AppServerOptions()
                                << "does not run REPEAT()";
    }
    void dataRequestLimits() {
        QFETCH(QString, sql);
        QFETCH(host::AppServerOptions, options);
        QFETCH(QString, error);
        auto server = m_fx.connected(QStringLiteral("KT"), options);
        const QString got = errorOf([&] {
            server->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql});
        });
        QVERIFY2(got.contains(error), qPrintable(got));
        // The same session answers the next request.
        const Variant answer =
            server->call(QStringLiteral("AS_DataRequest"), {"Provider1", "SELECT MIN(TA001) FROM $$MTMTA"});
        QCOMPARE(platform::DataPacket::fromVariant(answer).rows().value(0).value(0).toText(),
                 QStringLiteral("A1"));
    }

    // Takes a picture of all counters, adds one print to a single voucher and one to the whole A3
    // group, then checks every row against the picture.
    void updatePrintCount() {
        auto server = m_fx.connected();
        QHash<QString, qint64> before;
        {
            host::Database db(m_fx.file);
            host::Statement st = db.prepare(QStringLiteral("SELECT TA001 || '/' || TA002, TA025 FROM MTMTA"));
            while (st.step())
                before.insert(st.text(0), st.integer(1));
        }
        // The condition the layout passes for one voucher, and a range of several.
        const QString one = QStringLiteral("A2/") + m_firstNumber(QStringLiteral("A2"));
        // `one` is built as a key of the snapshot, such as "A2/001"; mid(3) removes the "A2/"
        // again and leaves the number for the condition.
        Variant params =
            list({"$$MTMTA", "TA025", QStringLiteral("TA001='A2' and TA002='%1'").arg(one.mid(3))});
        // The parameter array arrives by reference here and by value in the next call, and the
        // answer is the number of vouchers counted up.
        QCOMPARE(server->call(QStringLiteral("UpdatePrintCount"), {Variant::reference(params)}).toInteger(),
                 1);
        const qint64 a3 = m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA001='A3'"));
        // The table without "$$" and the column in small letters are accepted as well.
        QCOMPARE(server->call(QStringLiteral("UpdatePrintCount"), {list({"MTMTA", "ta025", "TA001='A3'"})})
                     .toInteger(),
                 a3);

        host::Database db(m_fx.file);
        host::Statement st =
            db.prepare(QStringLiteral("SELECT TA001 || '/' || TA002, TA025, TA001 FROM MTMTA"));
        int changed = 0;
        while (st.step()) {
            const QString key = st.text(0);
            // The voucher belongs to A2 and the range to A3, so no row is hit twice: each expected
            // value is the old one plus 1 or plus 0.
            const qint64 expected =
                before.value(key) + ((key == one || st.text(2) == QLatin1String("A3")) ? 1 : 0);
            QCOMPARE(st.integer(1), expected);
            changed += st.integer(1) != before.value(key);
        }
        // Rows not printed were compared above too, so this total confirms that the calls reached
        // exactly the A3 vouchers and the one from A2.
        QCOMPARE(changed, a3 + 1);
    }

    void concurrentPrintsCountExactly() {
        // Sessions of many users print the same voucher at once; none may fail or lose a count.
        const QString number = m_firstNumber(QStringLiteral("A1"));
        // All threads use the same condition and so compete for one row.
        const QString condition = QStringLiteral("TA001='A1' and TA002='%1'").arg(number);
        const QString count =
            QStringLiteral("SELECT TA025 FROM MTMTA WHERE TA001='A1' AND TA002='%1'").arg(number);
        const qint64 before = m_fx.scalar(count);
        constexpr int Sessions = 24, Prints = 15;
        // Counted by several threads at once, hence atomic.
        std::atomic<int> failures{0};
        QList<QThread*> threads;
        for (int i = 0; i < Sessions; ++i) {
            // Every thread opens its own session. Errors are caught inside the thread, because an
            // exception that leaves a thread's function would end the whole test program.
            threads << QThread::create([&] {
                try {
                    auto server = m_fx.connected();
                    // Each print reads the report's rows first, as a print run does.
                    for (int p = 0; p < Prints; ++p) {
                        server->call(QStringLiteral("AS_DataRequest"),
                                     {"Provider1",
                                      "SELECT * FROM $$MTMTA LEFT JOIN $$MTMTB ON TA001=TB001 AND "
                                      "TA002=TB002"});
                        // The server has to add to the stored value in one step. If two sessions
                        // both read 5 and each wrote back 6, one print would be lost. SQLite lets
                        // one connection write at a time, so the others must wait their turn and
                        // not fail.
                        server->call(QStringLiteral("UpdatePrintCount"),
                                     {list({"$$MTMTA", "TA025", condition})});
                    }
                } catch (const AutomationError& e) {
                    qWarning("%s", qPrintable(e.text()));
                    ++failures;
                }
            });
            threads.last()->start();
        }
        for (QThread* t : threads) {
            // A session stuck waiting for the database shows up here as a failure after a minute
            // and does not hang the run.
            QVERIFY(t->wait(60000));
            delete t;
        }
        QCOMPARE(failures.load(), 0);
        // 24 sessions with 15 prints each must raise the counter by exactly 360.
        QCOMPARE(m_fx.scalar(count), before + Sessions * Prints);
    }

    // What a user's statements see is decided by the server, whatever the statement says.
    void rightsHold_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected"); // the count the statement must give
        const QString others = QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA001 <> 'A1'");
        const QString amounts = QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA015 IS NOT NULL");
        QTest::newRow("AMY, $$ table") << "AMY"
                                       << "SELECT TA001 FROM $$MTMTA WHERE TA001 <> 'A1'"
                                       << "0";
        QTest::newRow("AMY, bare table") << "AMY"
                                         << "SELECT TA001 FROM MTMTA WHERE TA001 <> 'A1'"
                                         << "0";
        QTest::newRow("AMY, quoted table") << "AMY"
                                           << "SELECT TA001 FROM \"MTMTA\" WHERE TA001 <> 'A1'"
                                           << "0";
        QTest::newRow("AMY, table in a sub-query")
            << "AMY"
            << "SELECT a.TA001 FROM (SELECT TA001 FROM MTMTA) a WHERE a.TA001 <> 'A1'"
            << "0";
        QTest::newRow("AMY, joined with an alias")
            << "AMY"
            << "SELECT m.TA001 FROM $$MTMTB b JOIN $$MTMTA m ON m.TA001 = b.TB001 WHERE m.TA001 <> 'A1'"
            << "0";
        QTest::newRow("AMY, amounts") << "AMY"
                                      << "SELECT TA015 FROM $$MTMTA WHERE TA015 IS NOT NULL"
                                      << "0";
        QTest::newRow("AMY, stage amounts") << "AMY"
                                            << "SELECT TB013 FROM $$MTMTB WHERE TB013 IS NOT NULL"
                                            << "0";
        QTest::newRow("AMY, her own orders") << "AMY"
                                             << "SELECT TA001 FROM $$MTMTA"
                                             << "SELECT COUNT(*) FROM MTMTA WHERE TA001 = 'A1'";
        QTest::newRow("KT, every order") << "KT"
                                         << "SELECT TA001 FROM $$MTMTA WHERE TA001 <> 'A1'" << others;
        QTest::newRow("KT, amounts") << "KT"
                                     << "SELECT TA015 FROM MTMTA WHERE TA015 IS NOT NULL" << amounts;
    }
    void rightsHold() {
        QFETCH(QString, user);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        const qint64 want =
            expected.startsWith(QLatin1String("SELECT")) ? m_fx.scalar(expected) : expected.toLongLong();
        auto server = m_fx.connected(user);
        QCOMPARE(server->call(QStringLiteral("RunFreeSQL"), {sql}).toInteger(), want);
        QCOMPARE(platform::DataPacket::fromVariant(
                     server->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql}))
                     .rowCount,
                 int(want));
        if (user == QLatin1String("KT"))
            QVERIFY(want > 0);
    }

    void rightsRefuseSchemaNames() {
        auto server = m_fx.connected(QStringLiteral("AMY"));
        QVERIFY(
            errorOf([&] {
                server->call(QStringLiteral("AS_DataRequest"), {"Provider1", "SELECT TA001 FROM main.MTMTA"});
            }).contains(QLatin1String("write the table as $$MTMTA")));
        // A print count of an order she cannot see changes nothing.
        const QString a2 = m_fx.text(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = 'A2' LIMIT 1"));
        QVERIFY(!a2.isEmpty());
        QCOMPARE(server
                     ->call(QStringLiteral("UpdatePrintCount"),
                            {list({"$$MTMTA", "TA025", QStringLiteral("TA001='A2' AND TA002='%1'").arg(a2)})})
                     .toInteger(),
                 0);
    }

    void updatePrintCountRefuses_data() {
        QTest::addColumn<Variant>("params");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown table") << list({"$$NOPE", "TA025", "1=1"}) << "no table";
        QTest::newRow("field that is an expression")
            << list({"$$MTMTA", "TA025=0,TA024", "1=1"}) << "no counter column";
        QTest::newRow("text column") << list({"$$MTMTA", "TA001", "1=1"}) << "no counter column";
        QTest::newRow("second statement in the condition")
            << list({"$$MTMTA", "TA025", "1=1; DELETE FROM MTMTA"}) << "one expression";
        QTest::newRow("condition closing the parenthesis")
            << list({"$$MTMTA", "TA025", "1=1) OR (1=1"}) << "unbalanced";
        QTest::newRow("empty condition") << list({"$$MTMTA", "TA025", ""}) << "empty";
        QTest::newRow("too few elements") << list({"$$MTMTA", "TA025"}) << "array of 3";
        QTest::newRow("an amount column") << list({"$$MTMTA", "TA015", "TA001='A1'"}) << "no counter column";
        QTest::newRow("a flag of the users")
            << list({"$$ADMMF", "FLAG", "MF001='KT'"}) << "no counter column";
        QTest::newRow("a condition for every row") << list({"$$MTMTA", "TA025", "1=1"}) << "column = literal";
        QTest::newRow("a sub-query as an oracle")
            << list({"$$MTMTA", "TA025", "TA001='A1' AND (SELECT count(*) FROM ADMMF) > 0"})
            << "column = literal";
        QTest::newRow("OR in the condition")
            << list({"$$MTMTA", "TA025", "TA001='A1' OR TA002='0001'"}) << "column = literal";
        QTest::newRow("a column of another table")
            << list({"$$MTMTA", "TA025", "MTMTB.TB001='A1'"}) << "column = literal";
        QTest::newRow("a column compared with a column")
            << list({"$$MTMTA", "TA025", "TA001=TA002"}) << "column = literal";
    }
    void updatePrintCountRefuses() {
        QFETCH(Variant, params);
        QFETCH(QString, error);
        auto server = m_fx.connected();
        const qint64 sum = m_fx.scalar(QStringLiteral("SELECT TOTAL(TA025) + TOTAL(TA024) FROM MTMTA"));
        const QString got = errorOf([&] { server->call(QStringLiteral("UpdatePrintCount"), {params}); });
        QVERIFY2(got.contains(error), qPrintable(got));
        QCOMPARE(m_fx.scalar(QStringLiteral("SELECT TOTAL(TA025) + TOTAL(TA024) FROM MTMTA")), sum);
    }

    // GetTSData gets a list of vouchers as text and answers with one entry per voucher. The
    // expected steps are read from ADMTS and ADMSP directly.
    void signOffData() {
        // Two vouchers with history, asked for in the reverse of their stored order, and one without.
        QList<QPair<QString, QString>> vouchers;
        {
            host::Database db(m_fx.file);
            host::Statement st =
                db.prepare(QStringLiteral("SELECT DISTINCT TS001, TS002 FROM ADMTS ORDER BY TS002 LIMIT 2"));
            while (st.step())
                vouchers.append({st.text(0), st.text(1)});
        }
        QCOMPARE(vouchers.size(), 2);
        // The query returned the vouchers sorted by number. Asking in the opposite order shows
        // that the answer follows the request and not the table.
        std::swap(vouchers[0], vouchers[1]);
        vouchers.append({QStringLiteral("A3"), QStringLiteral("NOHISTORY")});
        // The text keeps irregular spacing on purpose of the test, such as the blank before "=" in
        // "qmSheetNo ='", which the server has to accept.
        QString request = QStringLiteral("<FormSet> ");
        for (const auto& v : vouchers)
            request += QStringLiteral(" <Form qmProgramID='' ") + QStringLiteral(" qmFormType='") + v.first +
                       QStringLiteral("' ") + QStringLiteral(" qmSheetNo ='") + v.second +
                       QStringLiteral("' ") + QStringLiteral(" qmParameter3='' ") +
                       QStringLiteral(" qmParameter4='' ") + QStringLiteral("/> \r\n");
        request += QStringLiteral("</FormSet> ");

        Variant text(request);
        const Variant answer =
            m_fx.connected()->call(QStringLiteral("GetTSData"), {Variant::reference(text)});
        // Element 0 holds the number of entries and the entries follow from element 1, hence i + 1
        // in the loop.
        QCOMPARE(answer.at(0).toInt(), 3);
        host::Database db(m_fx.file);
        for (int i = 0; i < 3; ++i) {
            const Variant entry = answer.at(i + 1);
            QCOMPARE(entry.at(1).toText(), vouchers[i].first);
            QCOMPARE(entry.at(2).toText(), vouchers[i].second);
            QCOMPARE(entry.at(3).toText(), QString());
            // The steps are expected in the order of TS005. The left join keeps a step whose
            // signer has no row in ADMSP, so the step count stays right.
            host::Statement st = db.prepare(
                QStringLiteral("SELECT TS016, TS011, TS018, SP003 FROM ADMTS LEFT JOIN ADMSP ON SP001=TS015 "
                               "WHERE TS001=?1 AND TS002=?2 ORDER BY TS005"));
            st.bind(1, vouchers[i].first).bind(2, vouchers[i].second);
            QList<QStringList> steps;
            QList<QByteArray> pictures;
            while (st.step()) {
                steps.append({st.text(0), st.text(1), st.text(2)});
                pictures.append(st.blob(3));
            }
            // The voucher NOHISTORY takes this branch: its entry ends at element 4, where the
            // others carry a matrix as element 5.
            if (steps.isEmpty()) {
                QCOMPARE(entry.highBound(), 4); // no matrix: the typed sign-in lines print
                continue;
            }
            const Variant matrix = entry.at(5);
            QCOMPARE(matrix.dimensions(), 2);
            // The first index is the field, 0 to 13, and the second the step, so a cell is read as
            // at(field, step).
            QCOMPARE(matrix.bounds(1), (platform::ArrayBounds{0, 13}));
            QCOMPARE(matrix.bounds(2).count(), int(steps.size()));
            for (int r = 0; r < steps.size(); ++r) {
                // Field 10 carries TS016, field 5 TS011, field 12 TS018 and field 13 the picture
                // from SP003.
                QCOMPARE(matrix.at(10, r).toText(), steps[r][0]);
                QCOMPARE(matrix.at(5, r).toText(), steps[r][1]);
                QCOMPARE(matrix.at(12, r).toText(), steps[r][2]);
                QCOMPARE(matrix.at(13, r).type(), Variant::Type::Bytes);
                // Two empty pictures would compare as equal, so the demo data must really contain
                // one for each step.
                QVERIFY(!pictures[r].isEmpty());
                QCOMPARE(matrix.at(13, r).toBytes(), pictures[r]);
            }
        }
    }

    // However many vouchers a signer signed, the answer holds the signer's picture once.
    void signaturePicturesHeldOncePerSigner() {
        QString request = QStringLiteral("<FormSet> ");
        int forms = 0;
        {
            host::Database db(m_fx.file);
            host::Statement st = db.prepare(QStringLiteral("SELECT DISTINCT TS001, TS002 FROM ADMTS"));
            while (st.step()) {
                request += QStringLiteral(" <Form qmProgramID='' ") + QStringLiteral(" qmFormType='") +
                           st.text(0) + QStringLiteral("' ") + QStringLiteral(" qmSheetNo ='") + st.text(1) +
                           QStringLiteral("' ") + QStringLiteral(" qmParameter3='' ") +
                           QStringLiteral(" qmParameter4='' ") + QStringLiteral("/> \r\n");
                ++forms;
            }
        }
        request += QStringLiteral("</FormSet> ");
        QVERIFY(forms > 3);
        const Variant answer = m_fx.connected()->call(QStringLiteral("GetTSData"), {request});
        QHash<QString, QSet<const char*>> held;
        int steps = 0;
        for (int f = 1; f <= forms; ++f) {
            const Variant matrix = answer.at(f).at(5);
            for (int r = matrix.lowBound(2); r <= matrix.highBound(2); ++r) {
                QCOMPARE(matrix.at(13, r).type(), Variant::Type::Bytes);
                held[matrix.at(9, r).toText()].insert(matrix.at(13, r).toBytes().constData());
                ++steps;
            }
        }
        QVERIFY(steps > held.size());
        for (auto it = held.cbegin(); it != held.cend(); ++it)
            QVERIFY2(it->size() == 1,
                     qPrintable(QStringLiteral("%1 pictures of %2").arg(it->size()).arg(it.key())));
    }

    // A doubled quote inside a value stands for one quote and does not end the value. The request
    // and the SQL insert both write O''NEIL-1 for the number O'NEIL-1.
    void signOffKeyWithDoubledQuote() {
        {
            host::Database db(m_fx.file);
            db.exec(QStringLiteral("INSERT INTO ADMTS (TS001, TS002, TS005, TS011, TS016) "
                                   "VALUES ('A1', 'O''NEIL-1', 1, 'KT', 'approved')"));
        }
        const Variant answer = m_fx.connected()->call(
            QStringLiteral("GetTSData"),
            {"<FormSet>  <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='O''NEIL-1'  qmParameter3='' "
             " qmParameter4='' /> \r\n</FormSet> "});
        QCOMPARE(answer.at(0).toInt(), 1);
        QCOMPARE(answer.at(1).at(2).toText(), QStringLiteral("O'NEIL-1"));
        // Reads the first entry, its matrix, then field 10 of step 0, which is the TS016 inserted
        // above. It is found only if the lookup used the number with the single quote.
        QCOMPARE(answer.at(1).at(5).at(10, 0).toText(), QStringLiteral("approved"));
    }

    // Each row breaks the request at a different point, and the fragment shows that the server
    // reports that point.
    void signOffRequestErrors_data() {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("error");
        QTest::newRow("no form set") << "<Form qmFormType='A1' qmSheetNo='1'/>"
                                     << "expected \"<FormSet>\" at offset 0";
        // After a complete form either another form or the closing tag must follow; here the text
        // simply ends.
        QTest::newRow("unclosed") << "<FormSet> <Form qmFormType='A1' qmSheetNo='1'/>"
                                  << "expected \"<Form\"";
        QTest::newRow("no sheet number") << "<FormSet> <Form qmFormType='A1' /> </FormSet>"
                                         << "needs qmFormType and qmSheetNo";
        // The quote before A1 is never closed, so the value swallows the rest of the text,
        // including the closing tag.
        QTest::newRow("unterminated value") << "<FormSet> <Form qmFormType='A1 /> </FormSet>"
                                            << "unterminated value";
        QTest::newRow("unknown attribute") << "<FormSet> <Form qmX='1' /> </FormSet>"
                                           << "unknown attribute \"qmX\"";
    }
    void signOffRequestErrors() {
        QFETCH(QString, request);
        QFETCH(QString, error);
        auto server = m_fx.connected();
        const QString got = errorOf([&] { server->call(QStringLiteral("GetTSData"), {request}); });
        QVERIFY2(got.contains(error), qPrintable(got));
    }

    // Follows the chain from the environment variable to the registry store, from there to the
    // server folder, and from the ini file in it to the database.
    void factoryReadsServerConfiguration() {
        // An installation: registry store naming the server folder, CorvaneS.ini asking for dialect 1.
        const QString folder = m_fx.dir.filePath(QStringLiteral("server"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(m_fx.file, folder + QStringLiteral("/erp.db")));
        QFile ini(folder + QStringLiteral("/CorvaneS.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // MainDBName is given without a folder and refers to the copy placed beside the ini file.
        ini.write("[DBE Setting]\nMainDBType=sqlite\nMainDBName=erp.db\nSQLType=1\n");
        ini.close();
        const QString store = m_fx.dir.filePath(QStringLiteral("registry.ini"));
        platform::RegistryStoreWriter writer(store);
        writer.writeString(QStringLiteral("Software\\NRV\\Corvane"), QStringLiteral("ServerPath"),
                           folder + QLatin1Char('/'));
        QVERIFY(writer.save());
        // Must be set before the object is created, since that is when the store and the ini file
        // are read.
        qputenv("CORVANE_REGISTRY", store.toLocal8Bit());

        // Makes the name known to CreateAutomationObject(), so it has to come before the first
        // creation.
        host::registerAppServer();
        auto server = platform::CreateAutomationObject(QStringLiteral("VazeruvI.Class1"));
        server->call(QStringLiteral("Connect"), {list({"ZEZE02", "KT", "SDTest", "erp", "MTMTA"})});
        // The 1 comes from SQLType in the ini file; the fixture's own settings give 0 in
        // connectChecks().
        QCOMPARE(server->call(QStringLiteral("SQLType")).toInt(), 1);

        // Opening with WriteOnly empties the file first, so nothing of the earlier settings
        // remains.
        ini.open(QIODevice::WriteOnly);
        ini.write("[DBE Setting]\nMainDBType=MSSQL\nMainDBName=erp.db\n");
        ini.close();
        // The unsupported type is reported when the object is created, before any Connect. It also
        // shows that each creation reads the ini file again.
        const QString got =
            errorOf([] { platform::CreateAutomationObject(QStringLiteral("VazeruvI.Class1")); });
        QVERIFY2(got.contains(QLatin1String("MSSQL")), qPrintable(got));
        qunsetenv("CORVANE_REGISTRY");
    }

private:
    // Gives the smallest voucher number of a type, a stable choice among the demo data. MIN
    // without GROUP BY yields exactly one row, so the result of step() needs no check; a type
    // without vouchers would give NULL in that row.
    QString m_firstNumber(const QString& type) {
        host::Database db(m_fx.file);
        host::Statement st = db.prepare(QStringLiteral("SELECT MIN(TA002) FROM MTMTA WHERE TA001=?1"));
        st.bind(1, type);
        st.step();
        return st.text(0);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAppServer)
#include "tst_appserver.moc"
