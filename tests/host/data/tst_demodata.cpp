/*
 * Generates demo databases in a temporary folder and checks by SQL what came out: row counts
 * against the returned summary, references between tables, text formats, decodable pictures and
 * repeatability for a seed. The tests mostly get their database from generate(), which hands back
 * the open Database it has just filled; scalar() and digest() then boil a query down to one number
 * or one hash that can be compared. The temporary folder is shared by the tests of a run, so each
 * database needs a file name of its own: generating twice into one file is expected to throw.
 */
#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/data/Schema.h"

#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using host::Database;
using host::Statement;

namespace {

// Answers the first column of the first row. A query that yields no row gives -1, a value count(*)
// can't produce, so it isn't mistaken for an empty table.
qint64 scalar(Database& db, const QString& sql) {
    Statement s = db.prepare(sql);
    if (!s.step())
        return -1;
    return s.integer(0);
}

// A digest of a table's rows, to compare two generated files.
QByteArray digest(Database& db, const QString& sql) {
    // Values go into the hash in the order the rows arrive, so the query needs an ORDER BY on a
    // key; otherwise equal tables could give different digests.
    QCryptographicHash h(QCryptographicHash::Sha256);
    Statement s = db.prepare(sql);
    while (s.step())
        for (int c = 0; c < s.columnCount(); ++c) {
            h.addData(s.value(c).toString().toUtf8());
            // The separator keeps column borders in the hash: without it the values "ab", "c" and
            // "a", "bc" would give the same digest.
            h.addData(QByteArrayView("\x1f", 1));
        }
    return h.result();
}

} // namespace

class tst_DemoData : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Creates the named file, fills it and returns the connection still open. Options other than
    // the order count and the seed keep their defaults; the summary is copied out only when the
    // caller passes a pointer.
    Database generate(const QString& name, int orders, quint64 seed, host::DemoSummary* summary = nullptr) {
        Database db(m_dir.filePath(name), Database::Mode::ReadWriteCreate);
        host::DemoOptions o;
        o.orders = orders;
        o.seed = seed;
        const host::DemoSummary s = host::DemoData::generate(db, o);
        if (summary)
            *summary = s;
        return db;
    }

private slots:
    // The smallest size lies below the limit of 10 orders from which the test insists on orders
    // without stages.
    void sizesFollowTheOptions_data() {
        QTest::addColumn<int>("orders");
        QTest::newRow("a handful") << 5;
        QTest::newRow("two hundred") << 200;
        QTest::newRow("three thousand") << 3000;
    }
    void sizesFollowTheOptions() {
        QFETCH(int, orders);
        host::DemoSummary sum;
        // The order count is part of the file name, so the data rows (size5.db, size200.db,
        // size3000.db) don't generate into each other's files.
        Database db = generate(QStringLiteral("size%1.db").arg(orders), orders, 11, &sum);
        QCOMPARE(scalar(db, "SELECT count(*) FROM MTMTA"), qint64(orders));
        QCOMPARE(sum.orders, orders);
        QCOMPARE(scalar(db, "SELECT count(*) FROM MTMTB"), qint64(sum.stages));
        // NOT EXISTS picks orders with no stage row under the same two-part key; their number must
        // be exactly what the generator reported.
        QCOMPARE(scalar(db, "SELECT count(*) FROM MTMTA WHERE NOT EXISTS (SELECT 1 FROM MTMTB WHERE TB001 = "
                            "TA001 AND TB002 = TA002)"),
                 qint64(sum.ordersWithoutStages));
        // In a handful of orders there may be none without stages, so their presence is required
        // only from 10 up.
        if (orders >= 10)
            QVERIFY(sum.ordersWithoutStages > 0);
        // One to twelve stages per order that has any, ratios adding up to the whole order.
        QCOMPARE(scalar(db, "SELECT count(*) FROM (SELECT count(*) n FROM MTMTB GROUP BY TB001, TB002) WHERE "
                            "n < 1 OR n > 12"),
                 qint64(0));
        // The ratios are fractions added in floating point, where ten times 0.1 need not be
        // exactly 1, hence the tolerance of 0.001.
        QCOMPARE(scalar(db, "SELECT count(*) FROM (SELECT sum(TB005) r FROM MTMTB GROUP BY TB001, TB002) "
                            "WHERE abs(r - 1.0) > 0.001"),
                 qint64(0));
        // Every order points at a customer, a mold and a voucher type that exist.
        QCOMPARE(
            scalar(db, "SELECT count(*) FROM MTMTA LEFT JOIN COPMA ON TA007 = MA001 WHERE MA001 IS NULL"),
            qint64(0));
        QCOMPARE(
            scalar(db, "SELECT count(*) FROM MTMTA LEFT JOIN MTMMB ON TA006 = MB001 WHERE MB001 IS NULL"),
            qint64(0));
        // For an order whose type is missing, MQ003 is NULL and the <> test is neither true nor
        // false, so WHERE would drop the row; the IS NULL part is what counts it.
        QCOMPARE(scalar(db, "SELECT count(*) FROM MTMTA LEFT JOIN CMSMQ ON TA001 = MQ001 WHERE MQ003 <> 'F1' "
                            "OR MQ001 IS NULL"),
                 qint64(0));
        // Order numbers fit the form's 11 characters; dates are valid YYYYMMDD texts.
        QCOMPARE(scalar(db, "SELECT max(length(TA002)) FROM MTMTA"), qint64(11));
        // Parsing checks the calendar as well as the form: "20240230" has eight digits but gives
        // an invalid date.
        Statement dates = db.prepare("SELECT TA003, TA004 FROM MTMTA");
        while (dates.step())
            for (int c = 0; c < 2; ++c)
                QVERIFY(QDate::fromString(dates.text(c), "yyyyMMdd").isValid());
    }

    void masterDataIsUsable() {
        Database db = generate("master.db", 100, 3);
        Statement c = db.prepare("SELECT MA002, MA006, MA008, MA009 FROM COPMA");
        // The loop's checks also hold when there are no rows at all, so the customers are counted
        // and the count is checked afterwards.
        int customers = 0;
        while (c.step()) {
            ++customers;
            QVERIFY(c.text(0).contains(QRegularExpression(QStringLiteral("[\\x{4E00}-\\x{9FFF}]"))));
            // Columns 1 and 2 of the result are MA006 and MA008. The anchored pattern accepts
            // "04-123-4567" and refuses "04-1234567".
            for (int i = 1; i <= 2; ++i)
                QVERIFY(c.text(i).contains(QRegularExpression("^\\d{2}-\\d{3}-\\d{4}$")));
            QVERIFY(c.text(3).contains('@'));
        }
        QVERIFY(customers > 0);
        QVERIFY(scalar(db, "SELECT count(*) FROM CMSMQ WHERE MQ003 = 'F1'") >= 2);
        QCOMPARE(scalar(db, "SELECT count(*) FROM CMSML WHERE ML001 = 'SDTest'"), qint64(1));
        QCOMPARE(scalar(db, "SELECT count(*) FROM NRVME WHERE ME001 = 'QM' AND ME002 = 'QMDB7.2.0000'"),
                 qint64(1));
        QVERIFY(scalar(db, "SELECT count(*) FROM CMSMS WHERE MS001 = '1'") > 0);
        QVERIFY(scalar(db, "SELECT count(*) FROM CMSMS WHERE MS001 = '2'") > 0);
        QCOMPARE(scalar(db, "SELECT count(*) FROM CMSMT WHERE MT001 = 'ZEZE02'"), qint64(1));
        QCOMPARE(scalar(db, "SELECT count(*) FROM ADMMF WHERE MF001 = 'KT' AND MF003 = '000000'"), qint64(1));
        QCOMPARE(
            scalar(db, "SELECT count(*) FROM ADMMF LEFT JOIN ADMMR ON MF001 = MR001 WHERE MR001 IS NULL"),
            qint64(0));
        // The generated file must carry the whole message catalogue, so the expected count is
        // taken from the schema's own list and follows it when messages are added.
        QCOMPARE(scalar(db, "SELECT count(*) FROM ADMMS"), qint64(host::Schema::messages().size()));
        for (const char* key : {"Sys001", "Sys002", "Sys026", "Sys032", "NRV002"})
            QCOMPARE(scalar(db, QStringLiteral(
                                    "SELECT count(*) FROM CMSSI WHERE SI001 = 'SDTest' AND SI002 = '%1'")
                                    .arg(key)),
                     qint64(1));
    }

    void signOffHistoryHasRealPictures() {
        Database db = generate("signoff.db", 120, 5);
        QVERIFY(scalar(db, "SELECT count(*) FROM ADMTS") > 0);
        // Each history belongs to an order of the registered type and names a signer with a picture.
        QCOMPARE(scalar(db, "SELECT count(*) FROM ADMTS LEFT JOIN MTMTA ON TS001 = TA001 AND TS002 = TA002 "
                            "WHERE TA001 IS NULL"),
                 qint64(0));
        QCOMPARE(
            scalar(db, "SELECT count(*) FROM ADMTS LEFT JOIN ADMSP ON TS015 = SP001 WHERE SP001 IS NULL"),
            qint64(0));
        // The type in a history must be among those listed in ADMMQ; the join above shows only
        // that the order exists.
        QCOMPARE(scalar(db, "SELECT count(*) FROM ADMTS WHERE TS001 NOT IN (SELECT MQ002 FROM ADMMQ)"),
                 qint64(0));
        Statement p = db.prepare("SELECT SP002, SP003 FROM ADMSP");
        // Collects the format names met, so that the final comparison fails if the table is empty,
        // lacks one of the two kinds or holds a third.
        QSet<QString> formats;
        while (p.step()) {
            const QByteArray bytes = p.blob(1);
            formats << p.text(0);
            // The stored name must agree with the leading bytes: "BM" opens a BMP file and FF D8 a
            // JPEG.
            if (p.text(0) == "BMP")
                QVERIFY(bytes.startsWith("BM"));
            else
                QVERIFY(bytes.startsWith("\xFF\xD8"));
            // A matching signature covers just the first two bytes; decoding shows that the rest
            // is a picture too, at the expected 160 by 80 pixels.
            const QImage image = QImage::fromData(bytes);
            QVERIFY(!image.isNull());
            QCOMPARE(image.size(), QSize(160, 80));
        }
        QCOMPARE(formats, (QSet<QString>{"BMP", "JPG"}));
    }

    void sameSeedSameData() {
        Database a = generate("a.db", 300, 42);
        Database b = generate("b.db", 300, 42);
        // Differs from the other two only in its seed.
        Database c = generate("c.db", 300, 43);
        for (const char* sql :
             {"SELECT * FROM MTMTA ORDER BY TA001, TA002", "SELECT * FROM MTMTB ORDER BY TB001, TB002, TB003",
              "SELECT * FROM COPMA ORDER BY MA001", "SELECT * FROM ADMTS ORDER BY TS001, TS002, TS005"}) {
            QCOMPARE(digest(a, sql), digest(b, sql));
        }
        // Without this check a generator that ignored its seed would pass the comparisons above.
        QVERIFY(digest(a, "SELECT * FROM MTMTA ORDER BY TA001, TA002") !=
                digest(c, "SELECT * FROM MTMTA ORDER BY TA001, TA002"));
    }

    void failedGenerationWritesNothing() {
        // Opened here instead of through generate(), because the same connection and options are
        // needed for a second run.
        Database db(m_dir.filePath("twice.db"), Database::Mode::ReadWriteCreate);
        host::DemoOptions o;
        o.orders = 20;
        host::DemoData::generate(db, o);
        const qint64 before = scalar(db, "SELECT count(*) FROM MTMTA");
        // A second run collides with the first one's keys and must leave the file as it was.
        QVERIFY_THROWS_EXCEPTION(host::DatabaseError, host::DemoData::generate(db, o));
        QCOMPARE(scalar(db, "SELECT count(*) FROM MTMTA"), before);
        // Equal counts mean that no customer key is stored twice after the failed run.
        QCOMPARE(scalar(db, "SELECT count(*) FROM COPMA"),
                 scalar(db, "SELECT count(DISTINCT MA001) FROM COPMA"));
    }
};

QTEST_MAIN(tst_DemoData)
#include "tst_demodata.moc"
