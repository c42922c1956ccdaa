#include "PostgresTestCluster.h"

#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/data/PostgresInstall.h"
#include "host/data/Schema.h"
#include "host/data/SqliteConnection.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using host::DatabaseError;
using host::PostgresConnection;
using platform::Variant;

namespace {

// Every row of a table as one text per row, typed, in a stable order.
QStringList rowsOf(host::SqlConnection& db, const QString& table) {
    QStringList rows;
    db.query(QStringLiteral("SELECT * FROM %1").arg(table), {}, [&](const QList<Variant>& cells) {
        QStringList parts;
        for (const Variant& v : cells)
            parts << v.typeName() + QLatin1Char(':') +
                         (v.type() == Variant::Type::Bytes ? QString::fromLatin1(v.toBytes().toHex())
                                                           : platform::ScalarText(v));
        rows << parts.join(QLatin1Char('|'));
    });
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

class tst_Postgres : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_sqlite;
    QString m_url;
    QString m_role;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_sqlite = m_dir.filePath(QStringLiteral("SDTest.db"));
        host::Database db(m_sqlite, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions o;
        o.orders = 40;
        host::DemoData::generate(db, o);
        m_url = PostgresTestCluster::createDatabase(QStringLiteral("erp"));
        QVERIFY(!m_url.isEmpty());
        PostgresConnection target(m_url);
        host::PostgresInstall::copyDatabase(db, target);
        m_role = QUrl(m_url).path().mid(1) + QStringLiteral("_server");
        host::PostgresInstall::grantServerRole(target, m_role);
    }

    void everyTableCopiedExactly() {
        host::SqliteConnection source(m_sqlite);
        PostgresConnection target(m_url);
        int nonEmpty = 0;
        for (const QString& table : host::Schema::tableNames()) {
            const QStringList want = rowsOf(source, table);
            QCOMPARE(rowsOf(target, table), want);
            nonEmpty += !want.isEmpty();
        }
        QVERIFY(nonEmpty >= 15);
        QCOMPARE(host::queryScalar(target, QStringLiteral("SELECT count(*) FROM ADMMS")),
                 qint64(host::Schema::messages().size()));
        // Columns keep the kinds the server's answers are typed by.
        QList<host::SqlColumn> columns;
        for (const host::SqlTableInfo& t : target.tables())
            if (t.name == QLatin1String("MTMTA"))
                columns = t.columns;
        QCOMPARE(columns.value(7).name, QStringLiteral("TA001"));
        QCOMPARE(columns.value(7).type, host::SqlFieldType::Text);
        QCOMPARE(columns.value(16).type, host::SqlFieldType::Integer); // TA010
        QCOMPARE(columns.value(18).type, host::SqlFieldType::Float);   // TA012
    }

    void secondInstallRefused() {
        host::Database db(m_sqlite);
        PostgresConnection target(m_url);
        const qint64 orders = host::queryScalar(target, QStringLiteral("SELECT count(*) FROM MTMTA"));
        try {
            host::PostgresInstall::copyDatabase(db, target);
            QFAIL("a second copy into the same database was accepted");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.text().contains(QLatin1String("already holds the ERP table")), qPrintable(e.text()));
        }
        QCOMPARE(host::queryScalar(target, QStringLiteral("SELECT count(*) FROM MTMTA")), orders);
    }

    void serverRoleRights_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("read an ERP table") << "SELECT count(*) FROM MTMTA" << true;
        QTest::newRow("raise a print count")
            << "UPDATE MTMTA SET TA025 = TA025 + 1 WHERE TA001 = 'A1'" << true;
        QTest::newRow("write a send-log row") << "INSERT INTO ADMTA (TA001) VALUES ('ZEZE02')" << true;
        QTest::newRow("delete send-log rows") << "DELETE FROM ADMTA" << false;
        QTest::newRow("add a user") << "INSERT INTO ADMMF (MF001) VALUES ('EVE')" << false;
        QTest::newRow("delete condition sets") << "DELETE FROM ADMMU" << true;
        QTest::newRow("save a condition set row") << "INSERT INTO ADMMV (MV001, MV002, MV003, MV004, MV005) "
                                                     "VALUES ('SDTest', 'DS', 'X', 'ZEZE02', 1)"
                                                  << true;
        QTest::newRow("delete users") << "DELETE FROM ADMMF" << false;
        QTest::newRow("delete messages") << "DELETE FROM ADMMS" << false;
        QTest::newRow("empty a table") << "TRUNCATE ADMTA" << false;
        QTest::newRow("create a table") << "CREATE TABLE EVIL (A TEXT)" << false;
        QTest::newRow("drop a table") << "DROP TABLE MTMTA" << false;
        QTest::newRow("change a table") << "ALTER TABLE MTMTA ADD COLUMN X TEXT" << false;
        QTest::newRow("set a password") << "INSERT INTO ADMPW (PW001, PW002) VALUES ('DS', 'x')" << true;
    }

    // The role's own statement timeout holds for every session it opens.
    void serverRoleKeepsItsTimeout() {
        PostgresConnection server(host::PostgresInstall::serverUrl(m_url, m_role));
        QCOMPARE(host::queryText(server, QStringLiteral("SHOW statement_timeout")), QStringLiteral("1min"));
    }

    // An unreadable URL is reported without the password it holds, however it is written.
    void urlPasswordNeverEchoed_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("secret");
        QTest::newRow("a bad escape in the user part") << "postgresql://corvane:s3cr%zzet@127.0.0.1:1/erp"
                                                       << "s3cr";
        QTest::newRow("a bad escape in a password item")
            << "postgresql://corvane@127.0.0.1:1/erp?password=hunter%g2x"
            << "hunter";
        QTest::newRow("a forbidden escape") << "postgresql://corvane:pa%00ss@127.0.0.1:1/erp"
                                            << "pa%00ss";
    }
    void urlPasswordNeverEchoed() {
        QFETCH(QString, url);
        QFETCH(QString, secret);
        QString error;
        try {
            PostgresConnection c(url);
        } catch (const DatabaseError& e) {
            error = e.text();
        }
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(secret), qPrintable(error));
    }
    void serverRoleRights() {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        const QString url = host::PostgresInstall::serverUrl(m_url, m_role);
        QCOMPARE(QUrl(url).userName(), m_role);
        PostgresConnection server(url);
        QString error;
        try {
            server.exec(sql);
        } catch (const DatabaseError& e) {
            error = e.text();
        }
        if (allowed)
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.contains(QLatin1String("permission denied")) ||
                         error.contains(QLatin1String("must be owner")),
                     qPrintable(error));
    }

    // A query read in parts over a long time, as packets are: the connection writes between the
    // parts, and the rows go on where they stopped.
    void cursorsReadInPartsWhileTheConnectionWrites_data() {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void cursorsReadInPartsWhileTheConnectionWrites() {
        QFETCH(bool, postgres);
        std::unique_ptr<host::SqlConnection> db;
        if (postgres)
            db = std::make_unique<PostgresConnection>(m_url);
        else
            db = std::make_unique<host::SqliteConnection>(m_sqlite);
        const QString series = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                              "WHERE x < 1234) SELECT x, 'n' || x FROM c");
        const QString counted =
            QStringLiteral("SELECT TA025 FROM MTMTA WHERE TA002 = (SELECT MIN(TA002) FROM MTMTA)");
        const qint64 before = host::queryScalar(*db, counted);
        host::SqlCursorPtr cursor = db->openCursor(series, {});
        QCOMPARE(cursor->columns().size(), 2);
        QList<Variant> cells;
        int n = 0;
        while (n < 700 && cursor->next(cells)) {
            ++n;
            QCOMPARE(cells[0].toInteger(), qint64(n));
        }
        QCOMPARE(db->execute(QStringLiteral(
                     "UPDATE MTMTA SET TA025 = TA025 + 1 WHERE TA002 = (SELECT MIN(TA002) FROM MTMTA)")),
                 1);
        cursor->resume();
        while (cursor->next(cells)) {
            ++n;
            QCOMPARE(cells[0].toInteger(), qint64(n));
            QCOMPARE(cells[1].toText(), QStringLiteral("n%1").arg(n));
        }
        QCOMPARE(n, 1234);
        QVERIFY(!cursor->next(cells)); // at the end it stays there
        QCOMPARE(host::queryScalar(*db, counted), before + 1);

        // A cursor let go of half way leaves the connection fit for the next statement.
        cursor = db->openCursor(series, {});
        QVERIFY(cursor->next(cells) && cursor->next(cells));
        cursor.reset();
        QCOMPARE(host::queryScalar(*db, QStringLiteral("SELECT count(*) FROM MTMTA")), 40);
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db->openCursor(QStringLiteral("UPDATE MTMTA SET TA025 = 5"), {}));
        QCOMPARE(host::queryScalar(*db, counted), before + 1);
    }

    void queriesRunReadOnlyAndStream() {
        PostgresConnection db(m_url);
        try {
            db.query(QStringLiteral("UPDATE MTMTA SET TA025 = 99"), {}, {});
            QFAIL("a change ran as a query");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.text().contains(QLatin1String("read-only")), qPrintable(e.text()));
        }
        QCOMPARE(host::queryScalar(db, QStringLiteral("SELECT count(*) FROM MTMTA WHERE TA025 = 99")), 0);
        // A handler that stops early leaves the connection fit for the next statement.
        int seen = 0;
        try {
            db.query(QStringLiteral("SELECT x FROM generate_series(1, 100000000) x"), {},
                     [&](const QList<Variant>&) {
                         if (++seen == 3)
                             throw DatabaseError(QStringLiteral("enough"));
                     });
            QFAIL("the handler's error was lost");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.text(), QStringLiteral("enough"));
        }
        QCOMPARE(seen, 3);
        QCOMPARE(host::queryText(db,
                                 QStringLiteral("SELECT MS003 FROM ADMMS WHERE MS001 = ?1 AND MS002 = ?2"),
                                 {QStringLiteral("E"), QStringLiteral("000006")}),
                 QStringLiteral("無法連線應用程式伺服器, 請確認伺服器已啟動!"));
        db.setStatementTimeout(200);
        try {
            db.query(QStringLiteral("SELECT pg_sleep(5)"), {}, {});
            QFAIL("the statement timeout did not stop the statement");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.text().contains(QLatin1String("statement timeout")), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Postgres)
#include "tst_postgres.moc"
