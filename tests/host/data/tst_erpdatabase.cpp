/*
 * Checks the database layer on SQLite files in a temporary folder, from failing opens, bound
 * values, error texts and transactions up to the schema and the message catalogue built on them.
 * Each test opens its own file through path() and closes it on return, so the tests don't depend
 * on each other's data. The catalogue test is the exception to fresh files: it runs once per data
 * row on the same messages.db, so creating the schema and installing the messages must both work
 * on a file that already has them.
 */
#include "host/data/Database.h"
#include "host/data/Schema.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using host::Database;
using host::DatabaseError;
using host::Statement;

class tst_ErpDatabase : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void openFailures_data() {
        // The truncated header is built with an explicit length of 18 because the literal contains
        // a NUL byte; without the length the array would end after the 15 characters before it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // written first unless null
        QTest::addColumn<bool>("makeFolder");
        QTest::newRow("missing file") << "missing.db" << QByteArray() << false;
        QTest::newRow("text file, not a database") << "notes.db" << QByteArray(4096, 'x') << false;
        QTest::newRow("truncated database header")
            << "short.db" << QByteArray("SQLite format 3\0\x10\x00", 18) << false;
        QTest::newRow("a folder") << "folder.db" << QByteArray() << true;
    }
    void openFailures() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, makeFolder);
        const QString file = path(name);
        if (makeFolder)
            QVERIFY(QDir().mkpath(file));
        // Null, not merely empty, content means that nothing is written, which keeps the missing
        // file missing and the folder a folder.
        if (!content.isNull()) {
            // The file object lives only in this block, so its buffer is flushed and the file
            // closed before the database is opened.
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        try {
            // The constructor itself must throw. SQLite can open a file of garbage without
            // complaint and notice it only on the first read, so the constructor has to look at
            // the content. The default mode must not create a missing file either.
            Database db(file);
            QFAIL("opening should have failed");
        } catch (const DatabaseError& e) {
            // The message has to name the path, so that a user can tell which file failed.
            QVERIFY2(e.text().contains(file), qPrintable(e.text()));
        }
    }

    void valuesRoundTripAndStayParameters() {
        Database db(path("values.db"), Database::Mode::ReadWriteCreate);
        db.exec("CREATE TABLE T (A TEXT, B INTEGER, C REAL, D BLOB)");
        Statement ins = db.prepare("INSERT INTO T VALUES (?1, ?2, ?3, ?4)");
        // Pasted into the SQL text, this value would close the literal and the INSERT and then
        // drop the table. As a bound parameter it must come back unchanged, with the two Chinese
        // characters intact.
        const QString hostile = QStringLiteral("O'Neil'); DROP TABLE T; --模具");
        // The length is given because the bytes start with NUL; taken as a C string the blob would
        // be empty.
        const QByteArray bytes("\x00\x01\xff", 3);
        // Parameters are numbered from 1, while the result columns below are numbered from 0. 2^40
        // (1099511627776) doesn't fit 32 bits, so a narrowing on the way would show; 0.25 has an
        // exact binary form and can be compared directly.
        ins.bind(1, hostile).bind(2, qint64(1) << 40).bind(3, 0.25).bind(4, bytes);
        ins.run();
        // The same statement is filled again, so run() must leave it ready for new values.
        ins.bindNull(1).bind(2, 7).bind(3, -1.5).bindNull(4);
        ins.run();
        // The table was created as "T"; the lookup must ignore case.
        QVERIFY(db.tableExists("t"));
        // Descending order on B puts the row with 2^40 before the row with 7.
        Statement sel = db.prepare("SELECT A, B, C, D FROM T ORDER BY B DESC");
        QVERIFY(sel.step());
        QCOMPARE(sel.text(0), hostile);
        QCOMPARE(sel.integer(1), qint64(1) << 40);
        QCOMPARE(sel.real(2), 0.25);
        QCOMPARE(sel.blob(3), bytes);
        QVERIFY(sel.step());
        QVERIFY(sel.isNull(0));
        QCOMPARE(sel.value(1), QVariant(qint64(7)));
        QVERIFY(!sel.step());
    }

    void badSqlNamesTheStatement() {
        Database db(path("bad.db"), Database::Mode::ReadWriteCreate);
        try {
            // The error must come from prepare itself, before any step, and carry the name of the
            // unknown table.
            db.prepare("SELECT * FROM NOSUCHTABLE");
            QFAIL("prepare should fail");
        } catch (const DatabaseError& e) {
            QVERIFY(e.text().contains("NOSUCHTABLE"));
        }
    }

    void transactionRollsBackWithoutCommit() {
        Database db(path("tx.db"), Database::Mode::ReadWriteCreate);
        db.exec("CREATE TABLE T (A INTEGER)");
        try {
            // The exception leaves this block before commit(), so the destructor of tx has to undo
            // the insert of 1.
            host::Transaction tx(db);
            db.exec("INSERT INTO T VALUES (1)");
            throw DatabaseError("stop");
        } catch (const DatabaseError&) {
        }
        {
            // Starting another transaction on the same connection also shows that the first one
            // was really ended.
            host::Transaction tx(db);
            db.exec("INSERT INTO T VALUES (2)");
            tx.commit();
        }
        // group_concat joins the values of all rows, so a row left over from the first block would
        // show up beside the 2.
        Statement s = db.prepare("SELECT group_concat(A) FROM T");
        QVERIFY(s.step());
        QCOMPARE(s.text(0), QString("2"));
    }

    void schemaCreatesEveryTableTwice() {
        Database db(path("schema.db"), Database::Mode::ReadWriteCreate);
        host::Schema::create(db);
        host::Schema::create(db); // idempotent
        const QStringList tables = host::Schema::tableNames();
        for (const char* t : {"MTMTA", "MTMTB", "CMSMQ", "COPMA", "MTMMB", "ADMMF", "ADMTA", "ADMMQ",
                              "ADMMB", "CMSMT", "CMSMS", "CMSML", "NRVME", "CMSSI", "ADMMR", "ADMMD",
                              "ADMMU", "ADMMV", "CMSMP", "ADMTS", "ADMSP", "ADMMS"})
            QVERIFY2(tables.contains(QString::fromLatin1(t)), t);
        for (const QString& t : tables)
            QVERIFY2(db.tableExists(t), qPrintable(t));
    }

    void orderColumnsAreComplete() {
        Database db(path("columns.db"), Database::Mode::ReadWriteCreate);
        host::Schema::create(db);
        // One table to check: its column prefix and the highest column number it must have.
        // Numbers run from 1 without gaps.
        struct Table {
            const char* name;
            const char* prefix;
            int last;
        };
        for (const Table& t : {Table{"MTMTA", "TA", 33}, Table{"MTMTB", "TB", 14}, Table{"CMSML", "ML", 28},
                               Table{"CMSMT", "MT", 18}, Table{"CMSMQ", "MQ", 15}}) {
            // The column names are known once the statement is prepared, so the empty table needs
            // no step.
            Statement s = db.prepare(QStringLiteral("SELECT * FROM %1").arg(t.name));
            QStringList names;
            for (int i = 0; i < s.columnCount(); ++i)
                names << s.columnName(i);
            for (int i = 1; i <= t.last; ++i) {
                // The number is padded to three digits: prefix "TA" and 7 give "TA007". Columns
                // beyond the expected ones don't fail the test.
                const QString c = QStringLiteral("%1%2").arg(t.prefix).arg(i, 3, 10, QLatin1Char('0'));
                QVERIFY2(names.contains(c), qPrintable(QStringLiteral("%1.%2").arg(t.name, c)));
            }
        }
    }

    void catalogueHoldsEveryCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("arguments"); // placeholders the callers fill
        QTest::newRow("E;000003 empty field") << "E;000003" << 1;
        QTest::newRow("E;000005 bad date") << "E;000005" << 0;
        QTest::newRow("E;000006 no server") << "E;000006" << 0;
        QTest::newRow("E;000015 no registry") << "E;000015" << 0;
        QTest::newRow("E;000016 no address") << "E;000016" << 0;
        QTest::newRow("E;000025 query failed") << "E;000025" << 6;
        QTest::newRow("E;000030 print date") << "E;000030" << 1;
        QTest::newRow("E;000036 form mismatch") << "E;000036" << 0;
        QTest::newRow("E;000037 required") << "E;000037" << 0;
        QTest::newRow("E;000438 old database") << "E;000438" << 1;
        QTest::newRow("I;000003 no items") << "I;000003" << 1;
        QTest::newRow("I;000011 print date") << "I;000011" << 0;
        QTest::newRow("I;000012 paper") << "I;000012" << 4;
        QTest::newRow("W;000002 bound") << "W;000002" << 3;
        QTest::newRow("W;000003 unassigned") << "W;000003" << 3;
        QTest::newRow("W;000004 not found") << "W;000004" << 1;
        QTest::newRow("W;000006 no data") << "W;000006" << 0;
        QTest::newRow("W;000014 run names") << "W;000014" << 0;
        QTest::newRow("E;100007 voucher type") << "E;100007" << 0;
        QTest::newRow("E;100319 underscore") << "E;100319" << 0;
        QTest::newRow("R;100235 note") << "R;100235" << 0;
        QTest::newRow("R;100236 sign-in") << "R;100236" << 0;
    }
    void catalogueHoldsEveryCode() {
        QFETCH(QString, code);
        QFETCH(int, arguments);
        Database db(path("messages.db"), Database::Mode::ReadWriteCreate);
        host::Schema::create(db);
        host::Schema::installMessages(db);
        Statement s = db.prepare("SELECT MS003 FROM ADMMS WHERE MS001 = ?1 AND MS002 = ?2");
        // The code is split at the semicolon into the two key columns: "E;000003" becomes "E" and
        // "000003".
        s.bind(1, code.section(';', 0, 0)).bind(2, code.section(';', 1, 1));
        QVERIFY2(s.step(), qPrintable(code));
        const QString text = s.text(0);
        QVERIFY(!text.trimmed().isEmpty());
        // The number of %s marks must match what callers pass, so a reworded message may not gain
        // or lose one.
        QCOMPARE(int(text.count(QStringLiteral("%s"))), arguments);
        // Authored in Traditional Chinese: at least one CJK ideograph.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"))));
    }
};

QTEST_GUILESS_MAIN(tst_ErpDatabase)
#include "tst_erpdatabase.moc"
