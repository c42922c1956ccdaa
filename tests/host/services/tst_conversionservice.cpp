/*
 * Checks the conversion between Traditional and Simplified Chinese, first on a local
 * host::ConversionService and then through the manager object with platform::invoke. BIG5toGB also
 * feeds a memory: a Simplified text the service has shown goes back through GBtoBig5 as the
 * spelling it came from, while other texts are converted by tables. The order of calls on one
 * service therefore decides the answer, and a new service starts with nothing remembered. The
 * bounded memory is also tested by itself, and the demo database supplies real texts for the round
 * trip.
 */
#include "ServiceFixture.h"

#include "host/services/ConversionService.h"

#include <QRegularExpression>

using platform::Variant;

class tst_ConversionService : public QObject {
    Q_OBJECT

private slots:
    // Each row is a pair that has to convert in both directions. Simplified 发 stands for both 髮
    // and 發, so 头发 must come back as 頭髮 while 发展 comes back as 發展; a character by character table
    // could not tell them apart.
    void texts_data() {
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("simplified");
        QTest::newRow("software experience") << "體驗軟體"
                                             << "体验软体";
        QTest::newRow("phrase: hair, not to send") << "頭髮"
                                                   << "头发";
        QTest::newRow("phrase: dry") << "乾燥"
                                     << "干燥";
        QTest::newRow("development") << "發展"
                                     << "发展";
        QTest::newRow("no counterpart stays") << "ABC 123 あいう"
                                              << "ABC 123 あいう";
        QTest::newRow("empty") << ""
                               << "";
    }
    void texts() {
        QFETCH(QString, traditional);
        QFETCH(QString, simplified);
        host::ConversionService service;
        // Both spellings of each method name are called, as callers may write them with different
        // case. The Traditional text goes first, so the way back can already use what this service
        // has just shown.
        QCOMPARE(service.call("BIG5toGB", {Variant(traditional)}).toText(), simplified);
        QCOMPARE(service.call("Big5ToGB", {Variant(traditional)}).toText(), simplified);
        QCOMPARE(service.call("GBtoBig5", {Variant(simplified)}).toText(), traditional);
        QCOMPARE(service.call("GBToBig5", {Variant(simplified)}).toText(), traditional);
    }

    void arraysElementByElement() {
        host::ConversionService service;
        // The array starts at 1 rather than 0, so a result rebuilt with default bounds fails the
        // comparison. Only the text element may change; the number and the null keep their value
        // and place.
        Variant one = Variant::array(1, 3);
        one[1] = Variant("體驗");
        one[2] = Variant(qint64(7));
        one[3] = Variant::null();
        const Variant a = service.call("BIG5toGB", {one});
        QCOMPARE(a.bounds(), (platform::ArrayBounds{1, 3}));
        QCOMPARE(a.at(1).toText(), QString("体验"));
        QCOMPARE(a.at(2), Variant(qint64(7)));
        QVERIFY(a.at(3).isNull());

        Variant two = Variant::array2D({0, 1}, {0, 1});
        two.element(0, 0) = Variant("Sys001");
        two.element(0, 1) = Variant("NRV002");
        two.element(1, 0) = Variant("1");
        two.element(1, 1) = Variant("示範精密模具");
        const Variant b = service.call("BIG5toGB", {two});
        QCOMPARE(b.dimensions(), 2);
        QCOMPARE(b.at(0, 0).toText(), QString("Sys001"));
        QCOMPARE(b.at(1, 1).toText(), QString("示范精密模具"));
        // The converted table is itself the argument here, so the way back has to handle two
        // dimensions too: 示范精密模具 in cell (1, 1) returns as 示範精密模具.
        QCOMPARE(service.call("GBtoBig5", {b}).at(1, 1).toText(), QString("示範精密模具"));
    }

    void otherValuesUnchanged_data() {
        QTest::addColumn<Variant>("value");
        QTest::newRow("integer") << Variant(qint64(42));
        QTest::newRow("float") << Variant(0.25);
        QTest::newRow("boolean") << Variant(true);
        QTest::newRow("null") << Variant::null();
        QTest::newRow("empty") << Variant();
    }
    // Whole Variants are compared, not their texts, so a number turned into its text would not
    // pass. Null and the default-constructed Variant are separate rows.
    void otherValuesUnchanged() {
        QFETCH(Variant, value);
        host::ConversionService service;
        QCOMPARE(service.call("BIG5toGB", {value}), value);
        QCOMPARE(service.call("GBtoBig5", {value}), value);
    }

    // Every text of the demo data with Chinese in it, read from the database, shown Simplified and
    // sent back unchanged, finds its rows again; so do the cells of a lookup answer.
    void databaseValuesComeBack() {
        ServiceFixture f;
        f.setUp(20);
        QList<std::pair<QString, QString>> columns; // table, column
        QHash<QString, QStringList> values;         // "table.column" -> distinct texts
        {
            // The block ends this connection and its statements before the conversions start; a
            // second connection is opened further down for counting rows.
            host::Database db(f.dbPath);
            host::Statement tables =
                db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
            while (tables.step()) {
                const QString table = tables.text(0);
                // A table name cannot be a bound parameter, so it is put into the statement in
                // double quotes. Column 1 of each table_info row is the column name.
                host::Statement info = db.prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
                while (info.step())
                    columns.append({table, info.text(1)});
            }
            // The range is the CJK Unified Ideographs block. Texts made only of digits, Latin
            // letters or punctuation are left out.
            const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
            for (const auto& [table, column] : columns) {
                // SQLite types values, not columns, so typeof picks the text values of whatever
                // column it is. Both names are filled in by one arg call, which keeps a percent
                // sign in a name from being substituted again.
                host::Statement s = db.prepare(
                    QStringLiteral("SELECT DISTINCT \"%1\" FROM \"%2\" WHERE typeof(\"%1\") = 'text'")
                        .arg(column, table));
                while (s.step()) {
                    if (s.text(0).contains(chinese))
                        values[table + QLatin1Char('.') + column].append(s.text(0));
                }
            }
        }
        QStringList all;
        for (const QStringList& texts : std::as_const(values))
            all += texts;
        // Texts that no table gives back: 台 comes back as 臺, 簽 as 籤.
        for (const char* text :
             {"台北市大安區信義路四段100號", "台灣銀行信義分行", "台北國稅局", "使用電子簽核"})
            QVERIFY2(all.contains(QString::fromUtf8(text)), text);

        Variant m = ServiceFixture::manager();
        host::Database db(f.dbPath);
        int checked = 0;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            // The key is split at its first dot: a key such as "CMSMQ.MQ002" gives table CMSMQ and
            // column MQ002.
            const QString table = it.key().section(QLatin1Char('.'), 0, 0);
            const QString column = it.key().section(QLatin1Char('.'), 1);
            // The whole column at once, as a lookup answer comes: [n, 1] cells.
            Variant answer = Variant::array2D({0, int(it->size()) - 1}, {0, 0});
            for (int i = 0; i < it->size(); ++i)
                answer.element(i, 0) = Variant(it->at(i));
            // The column is converted as a whole before any cell is sent back, so the memory has
            // to hold all its texts at once. Two stored spellings with the same Simplified form in
            // one column would fail here, as only the later one comes back.
            const Variant shown = platform::invoke(m, "BIG5toGB", {answer});
            for (int i = 0; i < it->size(); ++i) {
                const QString sentBack = platform::invoke(m, "GBtoBig5", {shown.at(i, 0)}).toText();
                QCOMPARE(sentBack, it->at(i));
                // An exact match in SQL is what a later search by the sent back text depends on,
                // so one differing character would find no row.
                host::Statement rows = db.prepare(
                    QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?1").arg(table, column));
                rows.bind(1, sentBack);
                QVERIFY(rows.step());
                QVERIFY2(rows.integer(0) > 0, qPrintable(it.key() + QLatin1Char(' ') + sentBack));
                ++checked;
            }
        }
        // Shows that the loops reached every collected text and did not pass by checking too few.
        QCOMPARE(checked, int(all.size()));
    }

    // Typed Simplified text the service has not seen takes the Taiwan forms; texts it showed come
    // back as they were stored, the last of two stored spellings winning.
    void typedTextTakesTaiwanForms() {
        host::ConversionService service;
        QCOMPARE(service.call("GBtoBig5", {Variant("里面")}).toText(), QString("裡面"));
        QCOMPARE(service.call("GBtoBig5", {Variant("启动")}).toText(), QString("啟動"));
        // Both spellings give 台湾. 台灣 is converted last, so it replaces 臺灣 as the remembered
        // original and is what the next call answers.
        QCOMPARE(service.call("BIG5toGB", {Variant("臺灣")}).toText(), QString("台湾"));
        QCOMPARE(service.call("BIG5toGB", {Variant("台灣")}).toText(), QString("台湾"));
        QCOMPARE(service.call("GBtoBig5", {Variant("台湾")}).toText(), QString("台灣"));
        // A text edited after it was shown is converted by the tables.
        QCOMPARE(service.call("GBtoBig5", {Variant("台湾银行")}).toText(), QString("臺灣銀行"));
        // Another service has its own memory.
        host::ConversionService other;
        QCOMPARE(other.call("GBtoBig5", {Variant("台湾")}).toText(), QString("臺灣"));
    }

    // The memory is bounded: the oldest text goes first, one produced again counts as new.
    void memoryForgetsTheOldestFirst() {
        // With room for two texts, renewing 台湾 leaves 台北 as the oldest, so 订单 pushes out 台北.
        // Adding 模具 then pushes out 台湾, and the size stays at two.
        host::ConversionMemory memory(2);
        memory.remember("台湾", "臺灣");
        memory.remember("台北", "台北");
        memory.remember("台湾", "台灣"); // renewed: now the newest
        memory.remember("订单", "訂單");
        QCOMPARE(memory.size(), 2);
        QCOMPARE(memory.originalOf("台北"), std::nullopt);
        QCOMPARE(memory.originalOf("台湾"), std::optional<QString>("台灣"));
        QCOMPARE(memory.originalOf("订单"), std::optional<QString>("訂單"));
        memory.remember("模具", "模具");
        QCOMPARE(memory.originalOf("台湾"), std::nullopt);
        QCOMPARE(memory.size(), 2);
    }

    // The manager's own methods must give the same results as the service, again with either case
    // of the name.
    void servicesObjectForwards() {
        ServiceFixture f;
        f.setUp(5);
        Variant m = ServiceFixture::manager();
        QCOMPARE(platform::invoke(m, "BIG5toGB", {Variant("體驗軟體")}).toText(), QString("体验软体"));
        QCOMPARE(platform::invoke(m, "GBToBig5", {Variant("头发")}).toText(), QString("頭髮"));
    }
};

QTEST_MAIN(tst_ConversionService)
#include "tst_conversionservice.moc"
