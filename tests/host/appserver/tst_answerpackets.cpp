// The rows of a query handed on packet by packet, and the print counts of a run in one
// transaction: what a long print run asks of the application server.
#include "AppServerFixture.h"

#include "host/data/Database.h"
#include "platform/report/DataPacket.h"

// Lets Qt Test carry the options as a data column, which addColumn and QFETCH below rely on.
Q_DECLARE_METATYPE(host::AppServerOptions)

using platform::AutomationError;
using platform::Variant;

namespace {

// Wraps several values into one, so that a nested array is passed as a single argument instead of
// as several.
Variant list(const QList<Variant>& v) {
    return Variant(v);
}

// Counts [table, field, condition] as a run sends them: by table and column, the conditions
// listed or packed in one text as "length:condition" each. A packed count `spoiled` is written
// without its length ("no length") or with one longer than the rest of the text ("long length").
Variant grouped(const QList<Variant>& counts, bool packed = false, int spoiled = -1,
                const QString& how = {}) {
    // Only neighbours with the same table and column share a group, so the order of the counts is
    // kept. Conditions "x=1" and "y=22" on one column pack to "3:x=14:y=22". A count with another
    // column in the middle of three splits them into three groups.
    QList<Variant> groups;
    QList<Variant> conditions;
    QString text;
    for (int i = 0; i < counts.size(); ++i) {
        const QString condition = counts[i].at(2).toText();
        conditions << condition;
        QString length = QString::number(condition.size());
        if (i == spoiled && how == QLatin1String("no length"))
            length.clear();
        // One too many runs past the end only for the last condition of a group; in an earlier one
        // it would take in the first digit of the next length.
        if (i == spoiled && how == QLatin1String("long length"))
            length = QString::number(condition.size() + 1);
        text += length + QLatin1Char(':') + condition;
        // The test for the last index must come first, since it keeps counts[i + 1] within the
        // list.
        const bool last = i + 1 == counts.size() || counts[i + 1].at(0) != counts[i].at(0) ||
                          counts[i + 1].at(1) != counts[i].at(1);
        if (last) {
            groups << list({counts[i].at(0), counts[i].at(1), packed ? Variant(text) : Variant(conditions)});
            conditions.clear();
            text.clear();
        }
    }
    return Variant(groups);
}

} // namespace

// The tests share one database file, but each connected() makes a server object of its own, so
// open queries and options do not carry over between tests. Raised print counts do stay in the
// file, which is why they are compared with values read beforehand.
class TestAnswerPackets : public QObject {
    Q_OBJECT

    AppServerFixture m_fx;

private slots:
    void initTestCase() { m_fx.create(60); }

    // Packet by packet the rows of a query arrive whole and in order, each packet within the
    // limits however large the result.
    void packetsAreBoundedAndAllRowsArrive_data() {
        QTest::addColumn<host::AppServerOptions>("options");
        QTest::addColumn<int>("packetRecords");
        // With -1 as packetRecords the caller names no size and the server's own limits decide.
        // When both are given, the smaller one holds: 50 rows asked for under a limit of 5 come as
        // packets of 5.
        QTest::addColumn<int>("most"); // rows a packet may hold; 0: no count, only bytes
        QTest::newRow("packets of 7 rows") << host::AppServerOptions() << 7 << 7;
        host::AppServerOptions rows;
        rows.maxRows = 5;
        QTest::newRow("the rows limit bounds each packet") << rows << -1 << 5;
        QTest::newRow("more asked for than the rows limit") << rows << 50 << 5;
        host::AppServerOptions bytes;
        bytes.maxAnswerSize = 6000;
        QTest::newRow("the bytes limit bounds each packet") << bytes << -1 << 0;
    }
    void packetsAreBoundedAndAllRowsArrive() {
        QFETCH(host::AppServerOptions, options);
        QFETCH(int, packetRecords);
        QFETCH(int, most);
        const QString sql = QStringLiteral(
            "SELECT MTMTA.*, MTMTB.*, TA001+'-'+TA002 AS K FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON "
            "TA001=TB001 AND TA002=TB002 ORDER BY TA001, TA002, TB003");
        // The reference answer comes from a server with default limits and in one piece; the
        // packets are later compared with it row by row.
        const platform::DataPacket whole = platform::DataPacket::fromVariant(
            m_fx.connected()->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql}));
        // The result must be far larger than a packet, or the limits would never be put to the
        // test: 300 rows in packets of 7 already take 43 calls.
        QVERIFY(whole.rowCount > 300);

        auto server = m_fx.connected(QStringLiteral("KT"), options);
        // Asked for at once, the answer passes the limits.
        if (options.maxRows < host::AppServerOptions().maxRows ||
            options.maxAnswerSize < host::AppServerOptions().maxAnswerSize)
            QVERIFY(!errorOf([&] {
                         // Without a third argument the whole result is wanted in one answer,
                         // which a lowered limit must refuse. The first data row keeps the default
                         // limits and skips this check.
                         server->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql});
                     }).isEmpty());
        QList<QList<Variant>> rows;
        int packets = 0;
        platform::DataPacket p = platform::DataPacket::fromVariant(
            server->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql, packetRecords}));
        while (true) {
            ++packets;
            QCOMPARE(p.fields.size(), whole.fields.size());
            for (int c = 0; c < p.fields.size(); ++c)
                QCOMPARE(p.fields[c].type, whole.fields[c].type);
            // No packet may be empty, not even the last. The server must therefore clear `more`
            // along with the final rows, and the loop cannot spin on packets that bring nothing.
            QVERIFY(p.rowCount > 0);
            if (most > 0)
                QVERIFY(p.rowCount <= most);
            // A packet with more to follow must be full, and only the last may be short: 12 rows
            // under a limit of 5 come as 5, 5 and 2.
            if (most > 0 && p.more)
                QCOMPARE(p.rowCount, most);
            rows += p.rows();
            if (!p.more)
                break;
            p = platform::DataPacket::fromVariant(
                server->call(QStringLiteral("AS_GetRecords"), {"Provider1", packetRecords}));
        }
        // A single packet would pass the comparison below without showing that AS_GetRecords goes
        // on at the right row.
        QVERIFY(packets > 1);
        QCOMPARE(rows, whole.rows());
        // The query is done: nothing more to ask for.
        QVERIFY(errorOf([&] {
                    server->call(QStringLiteral("AS_GetRecords"), {"Provider1", 5});
                }).contains(QLatin1String("no query with rows left")));
    }

    // Amounts that differ from row to row travel as the numbers, texts and repeated values as
    // codes into the column's values; both read back as the database holds them.
    void rowByRowNumbersTravelAsNumbers() {
        const QString sql = QStringLiteral("SELECT TB001, CASE WHEN TB003 = '0001' THEN NULL ELSE TB006 + "
                                           "TB003 * 0.001 END AS X, TB005 FROM "
                                           "$$MTMTB ORDER BY TB001, TB002, TB003");
        // The answer is kept in its raw form, because fromVariant() would hide how each column was
        // packed.
        const Variant answer =
            m_fx.connected()->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql, -1});
        QVERIFY(answer.at(2).at(1).at(0).isNull()); // X: one number a row
        // Each row takes eight bytes, the NULL rows included: 100 rows make 800 bytes. A row's
        // number can thus be found by its position alone.
        QCOMPARE(answer.at(2).at(1).at(1).toBytes().size(), answer.at(3).toInt() * 8);
        QVERIFY(answer.at(2).at(0).at(0).isArray()); // TB001: a few texts
        const platform::DataPacket p = platform::DataPacket::fromVariant(answer);
        QCOMPARE(p.fields[1].type, platform::FieldType::Float);
        host::Database db(m_fx.file);
        // The direct read bypasses the server, so the $$ marks before the table names must go. The
        // ordering stays the same, which lets row r of both results be compared.
        host::Statement st = db.prepare(QString(sql).replace(QStringLiteral("$$"), QString()));
        int r = 0, nulls = 0;
        for (; st.step(); ++r) {
            QCOMPARE(p.value(r, 0).toText(), st.text(0));
            if (st.isNull(1)) {
                QVERIFY(p.value(r, 1).isNull());
                ++nulls;
            } else {
                QCOMPARE(p.value(r, 1).type(), Variant::Type::Float);
                QCOMPARE(p.value(r, 1).toFloat(), st.real(1));
            }
        }
        QCOMPARE(r, p.rowCount);
        // Both branches of the loop must have run; with only nulls or only numbers half of the
        // check would prove nothing.
        QVERIFY(nulls > 0 && nulls < r);
    }

    // Ten rows are asked for, but under 200 bytes not even one fits. A packet can be cut down to a
    // single row and no further, so the server must raise an error instead of sending an empty
    // packet. The refused query is not kept either: asking for its next rows finds none open.
    void aRowPastTheBytesLimitIsRefused() {
        host::AppServerOptions options;
        options.maxAnswerSize = 200;
        auto server = m_fx.connected(QStringLiteral("KT"), options);
        const QString got = errorOf([&] {
            server->call(QStringLiteral("AS_DataRequest"), {"Provider1", "SELECT * FROM $$MTMTA", 10});
        });
        QVERIFY2(got.contains(QLatin1String("One row of the answer is larger than")), qPrintable(got));
        QVERIFY(errorOf([&] {
                    server->call(QStringLiteral("AS_GetRecords"), {"Provider1", 5});
                }).contains(QLatin1String("no query with rows left")));
    }

    void eachProviderKeepsItsQuery() {
        auto server = m_fx.connected();
        // Gives the first column of a packet as texts, enough to tell which rows arrived and in
        // what order.
        const auto numbers = [](const Variant& answer) {
            QStringList out;
            const platform::DataPacket p = platform::DataPacket::fromVariant(answer);
            for (int r = 0; r < p.rowCount; ++r)
                out << p.value(r, 0).toText();
            return out;
        };
        const QString ofA2 = QStringLiteral("SELECT TA002 FROM $$MTMTA WHERE TA001='A2' ORDER BY TA002");
        const QString ofA3 = QStringLiteral("SELECT TA002 FROM $$MTMTA WHERE TA001='A3' ORDER BY TA002");
        const QStringList allA2 =
            numbers(server->call(QStringLiteral("AS_DataRequest"), {"Provider1", ofA2}));
        const QStringList allA3 =
            numbers(server->call(QStringLiteral("AS_DataRequest"), {"Provider2", ofA3}));
        // Two packets of three from A2 must still leave rows over, so at least seven are needed.
        QVERIFY(allA2.size() > 6 && allA3.size() > 6);

        // The calls of the two providers alternate, so a position shared between them would show
        // as skipped or foreign rows. Provider1 gets rows 0 to 2 and then 3 to 5, Provider2 rows 0
        // to 1 and then 2 to 3. The changed spelling of the names shows that upper and lower case
        // do not matter.
        QStringList got2 = numbers(server->call(QStringLiteral("AS_DataRequest"), {"Provider1", ofA2, 3}));
        QStringList got3 = numbers(server->call(QStringLiteral("AS_DataRequest"), {"provider2", ofA3, 2}));
        got2 += numbers(server->call(QStringLiteral("AS_GetRecords"), {"PROVIDER1", 3}));
        got3 += numbers(server->call(QStringLiteral("AS_GetRecords"), {"Provider2", 2}));
        QCOMPARE(got2, allA2.mid(0, 6));
        QCOMPARE(got3, allA3.mid(0, 4));
        // A new request of a provider starts its query over; the other keeps its place.
        QCOMPARE(numbers(server->call(QStringLiteral("AS_DataRequest"), {"Provider1", ofA2, 1})),
                 allA2.mid(0, 1));
        // Asking for more than is left is no error: the rest from row 4 on arrives.
        QCOMPARE(numbers(server->call(QStringLiteral("AS_GetRecords"), {"Provider2", 1000})), allA3.mid(4));
        QCOMPARE(numbers(server->call(QStringLiteral("AS_GetRecords"), {"Provider1", 1})), allA2.mid(1, 1));

        QVERIFY(errorOf([&] {
                    server->call(QStringLiteral("AS_GetRecords"), {"Provider1", "ten"});
                }).contains(QLatin1String("whole number")));
        // Connecting again lets every query go.
        server->call(QStringLiteral("Connect"), {list({"ZEZE02", "KT", "SDTest", "SDTest", "MTMTA"})});
        // Provider1 had taken two of at least seven rows since its query was started over, so the
        // error comes from the new Connect and not from a query read to its end.
        QVERIFY(errorOf([&] {
                    server->call(QStringLiteral("AS_GetRecords"), {"Provider1", 1});
                }).contains(QLatin1String("no query with rows left")));
    }

    // The counts of a print run in one call: every one raised, or, when one is refused by the
    // checks or by the database part way, none.
    void printCountsOfARunAllOrNone_data() {
        QTest::addColumn<bool>("packed"); // the conditions packed in one text, else listed
        QTest::addColumn<int>("bad");     // which count of three is spoiled; -1: none
        // "field", "condition", "database"; packed also "no length" or "long length"
        QTest::addColumn<QString>("how");
        // A part of the expected error text; empty means that the call must succeed.
        QTest::addColumn<QString>("error");
        QTest::newRow("all three raised") << false << -1 << ""
                                          << "";
        QTest::newRow("a column that counts nothing") << false << 1 << "field"
                                                      << "is no counter column";
        QTest::newRow("a second statement in a condition") << false << 2 << "condition"
                                                           << "must be one expression";
        QTest::newRow("the database refuses the second") << false << 1 << "database"
                                                         << "locked for the test";
        // Two counts have already gone through when the last is refused, so both must be taken
        // back.
        QTest::newRow("the database refuses the last") << false << 2 << "database"
                                                       << "locked for the test";
        QTest::newRow("packed: all three raised") << true << -1 << ""
                                                  << "";
        QTest::newRow("packed: a column that counts nothing") << true << 1 << "field"
                                                              << "is no counter column";
        QTest::newRow("packed: a second statement in a condition") << true << 2 << "condition"
                                                                   << "must be one expression";
        QTest::newRow("packed: the database refuses the last") << true << 2 << "database"
                                                               << "locked for the test";
        QTest::newRow("packed: a condition without its length") << true << 1 << "no length"
                                                                << "need \"length:condition\" at character";
        // The spoiled count has to be the last of the three, since only there does a length one
        // too long pass the end of the text.
        QTest::newRow("packed: a length past the end") << true << 2 << "long length"
                                                       << "runs past the end";
    }
    void printCountsOfARunAllOrNone() {
        QFETCH(bool, packed);
        QFETCH(int, bad);
        QFETCH(QString, how);
        QFETCH(QString, error);
        QStringList numbers;
        {
            // The block ends this direct connection before the trigger is created and the server
            // writes to the same file.
            host::Database db(m_fx.file);
            host::Statement st =
                db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001='A2' ORDER BY TA002 LIMIT 3"));
            while (st.step())
                numbers << st.text(0);
        }
        QCOMPARE(numbers.size(), 3);
        // Reads through a connection of its own, so it sees only what the server has committed.
        const auto countOf = [&](const QString& n) {
            return m_fx.scalar(
                QStringLiteral("SELECT TA025 FROM MTMTA WHERE TA001='A2' AND TA002='%1'").arg(n));
        };
        QList<qint64> before;
        QList<Variant> counts;
        for (int i = 0; i < 3; ++i) {
            before << countOf(numbers[i]);
            QString field = QStringLiteral("TA025");
            QString condition = QStringLiteral("TA001='A2' and TA002='%1'").arg(numbers[i]);
            // TA001 is part of what identifies an order, not a counter, so the server has to
            // refuse it by its own check.
            if (i == bad && how == QLatin1String("field"))
                field = QStringLiteral("TA001");
            if (i == bad && how == QLatin1String("condition"))
                condition += QStringLiteral("; DELETE FROM MTMTA");
            counts << list({"$$MTMTA", field, condition});
        }
        // The trigger lets the server's checks pass and fails only at the update of the chosen
        // order, so the refusal comes from the database in the middle of the run.
        if (how == QLatin1String("database"))
            host::Database(m_fx.file).exec(
                QStringLiteral(
                    "CREATE TRIGGER refuse_count BEFORE UPDATE OF TA025 ON MTMTA WHEN NEW.TA002 = '%1' "
                    "BEGIN SELECT RAISE(ABORT, 'locked for the test'); END")
                    .arg(numbers[bad]));
        auto server = m_fx.connected();
        const QString got = errorOf([&] {
            // When the call raises an error the comparison is never reached, and errorOf() hands
            // the text on. Without an error the result must be the number of counts raised.
            QCOMPARE(server->call(QStringLiteral("UpdatePrintCounts"), {grouped(counts, packed, bad, how)})
                         .toInteger(),
                     3);
        });
        // The trigger must go before the first check that can end the test early; left behind, it
        // would refuse counts in the data rows that follow.
        if (how == QLatin1String("database"))
            host::Database(m_fx.file).exec(QStringLiteral("DROP TRIGGER refuse_count"));
        QVERIFY2(error.isEmpty() ? got.isEmpty() : got.contains(error), qPrintable(got));
        // After a refusal every count must read as before, also those listed ahead of the refused
        // one. Only a run without a spoiled count raises each by exactly one.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(countOf(numbers[i]), before[i] + (bad < 0 ? 1 : 0));
        // The single count refuses what the run's counts refuse.
        if (how == QLatin1String("field") || how == QLatin1String("condition"))
            QVERIFY(errorOf([&] {
                        // The single call takes one [table, field, condition] as it stands,
                        // without grouping or packing, so only the spoilings that both forms can
                        // carry are tried.
                        server->call(QStringLiteral("UpdatePrintCount"), {counts[bad]});
                    }).contains(error));
        // The session goes on: the next counts are raised.
        QCOMPARE(
            server->call(QStringLiteral("UpdatePrintCounts"), {grouped({counts[0]}, packed)}).toInteger(), 1);
        // The first count is never the spoiled one, so it can be raised again in every data row.
        // It ends two higher when the run went through, and one higher when the run was refused.
        QCOMPARE(countOf(numbers[0]), before[0] + (bad < 0 ? 2 : 1));
    }
};

QTEST_MAIN(TestAnswerPackets)
#include "tst_answerpackets.moc"
