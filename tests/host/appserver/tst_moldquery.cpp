/*
 * Asks the same mold-order question in two SQL dialects and checks that the answers agree with
 * each other and with the database behind the server. A set of conditions is turned into a
 * statement, sent through AS_DataRequest to the fixture's connected server, and decoded into
 * fields and rows. The expected values come from statements run directly on the fixture's
 * database, so two answers that are wrong in the same way do not pass. The setup must run first:
 * it creates the orders and collects the order numbers from which the test rows build their ranges
 * and lists.
 */
#include "AppServerFixture.h"
#include "MoldOrderQuery.h"

#include "platform/report/DataPacket.h"
#include "runtime/Conditions.h"

#include <algorithm>

using platform::Variant;

namespace {

// A range is a marker followed by its two ends. An empty `high` leaves the range open above: the
// test row that uses one expects TA002>=low instead of BETWEEN.
Variant range(const QString& low, const QString& high) {
    return Variant(QList<Variant>{runtime::RangeMarker, low, high});
}

// The marker comes first and the values follow in the same array, so listOf({"a","b"}) has three
// elements.
Variant listOf(const QStringList& values) {
    QList<Variant> v{runtime::ListMarker};
    for (const QString& s : values)
        v << s;
    return Variant(v);
}

// A member left empty stands for no condition on its column. `confirm` and `printed` carry their
// own operator, as in "='Y'" or "<>0", because they are put behind the column name as they are;
// `type` is the bare value, and moldQuery adds the equals sign and the quotes.
struct Conditions {
    QString type;
    Variant number; // TA002: range or list
    Variant date;   // TA003: range
    QString confirm;
    QString printed;
    QString rights;
};

// What the mold-order form and the option form make of the conditions, in one dialect.
QString moldQuery(int dialect, const Conditions& c) {
    using namespace MoldOrderQuery;
    QString w = (dialect == 0 ? Where0 : Where1).trimmed() + QLatin1Char(' ');
    w = w.trimmed();
    QString clause;
    // The order type is the one condition that gets its operator and quoting here.
    appendCondition(w, QStringLiteral("TA001"), QStringLiteral("=") + runtime::QuotedSql(c.type));
    runtime::AddCondition(w, QStringLiteral("TA002"), c.number, clause, runtime::ck_Text);
    runtime::AddCondition(w, QStringLiteral("TA003"), c.date, clause, runtime::ck_Text);
    appendCondition(w, QStringLiteral("TA027"), c.confirm);
    appendCondition(w, QStringLiteral("TA025"), c.printed);
    // The columns, the tables and the start of the condition text must come from the same dialect.
    // The rights condition is left to composeWhere, which joins it to the finished conditions.
    return (dialect == 0 ? Select0 : Select1) + (dialect == 0 ? From0 : From1) + composeWhere(w, c.rights);
}

// Joins the cells of a row in the order given by `at`, so that rows with differently ordered
// columns can be compared as text. A null cell becomes <null>, which keeps it apart from an empty
// text: A1 and null give A1|<null>.
QString key(const QList<Variant>& row, const QList<int>& at) {
    QStringList parts;
    for (int i : at)
        parts << (row[i].isNull() ? QStringLiteral("<null>") : row[i].toText());
    return parts.join(QLatin1Char('|'));
}

} // namespace

// QTest keeps the values of a test row as meta types, so addColumn and QFETCH need this
// declaration. The macro has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Conditions)

class TestMoldQuery : public QObject {
    Q_OBJECT

    AppServerFixture m_fx;
    // Numbers of the A2 orders in ascending order, filled by initTestCase. A lower index therefore
    // gives the lower end of a range.
    QStringList m_a2Numbers;

    // The answer's fields and its rows, read as the client dataset reads them.
    struct Answer {
        QList<platform::DataField> fields;
        QList<QList<platform::Variant>> rows;
    };
    // Goes through the server call instead of the database, so the statement passes through
    // whatever the server does with its dialect.
    Answer request(const QString& sql) {
        const platform::DataPacket p = platform::DataPacket::fromVariant(
            m_fx.connected()->call(QStringLiteral("AS_DataRequest"), {"Provider1", sql}));
        return {p.fields, p.rows()};
    }

private slots:
    void initTestCase() {
        m_fx.create(120);
        // Without such orders an inner join would pass the tests as well as an outer one.
        QVERIFY(m_fx.summary.ordersWithoutStages > 0);
        host::Database db(m_fx.file);
        // One order whose settlement voucher and amounts are known.
        db.exec(QStringLiteral("INSERT INTO MTMTA (COMPANY, TA001, TA002, TA003, TA007, TA006, TA027, TA025, "
                               "TA031, TA032, TA020, TA033) "
                               "VALUES ('SDTest', 'A1', 'ZZ0001', '20040301', 'C00001', 'M000001', 'Y', 0, "
                               "100.5, 5.25, 90, 4.5);"
                               "INSERT INTO MTMTB (TB001, TB002, TB003, TB009, TB010, TB011, TB013) "
                               "VALUES ('A1', 'ZZ0001', '0001', 'A1', '0001', '1', 100.5)"));
        host::Statement st =
            db.prepare(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001='A2' ORDER BY TA002"));
        while (st.step())
            m_a2Numbers << st.text(0);
        // The test rows index this list up to 15.
        QVERIFY(m_a2Numbers.size() > 20);
    }

    void bothDialectsGiveTheSameRows_data() {
        QTest::addColumn<Conditions>("conditions");
        QTest::addColumn<QString>("oracleWhere"); // the same selection, written on MTMTA alone
        const QString n5 = m_a2Numbers[5], n15 = m_a2Numbers[15];
        QTest::newRow("order type only") << Conditions{"A1", {}, {}, {}, {}, {}} << "TA001='A1'";
        QTest::newRow("number range, confirmed")
            << Conditions{"A2", range(n5, n15), {}, "='Y'", {}, {}}
            << QStringLiteral("TA001='A2' AND TA002 BETWEEN '%1' AND '%2' AND TA027='Y'").arg(n5, n15);
        QTest::newRow("number list, not printed")
            << Conditions{"A2", listOf({m_a2Numbers[1], m_a2Numbers[3], m_a2Numbers[7]}), {}, {}, "=0", {}}
            << QStringLiteral("TA001='A2' AND TA002 IN ('%1','%2','%3') AND TA025=0")
                   .arg(m_a2Numbers[1], m_a2Numbers[3], m_a2Numbers[7]);
        QTest::newRow("date range, printed, not confirmed")
            << Conditions{"A3", {}, range("20040110", "20040225"), "='N'", "<>0", {}}
            << "TA001='A3' AND TA003 BETWEEN '20040110' AND '20040225' AND TA027='N' AND TA025<>0";
        // The rights condition repeats the order type, so it removes no row and the comparison
        // statement leaves it out. What is tested is that the combined condition still works.
        QTest::newRow("open upper bound with a data-rights condition")
            << Conditions{"A1", range(m_a2Numbers[10], ""), {}, {}, {}, "MTMTA.TA001='A1'"}
            << QStringLiteral("TA001='A1' AND TA002>='%1'").arg(m_a2Numbers[10]);
        QTest::newRow("nothing selected") << Conditions{"A9", {}, {}, {}, {}, {}} << "TA001='A9'";
    }
    // The expected count is worked out per order: one with three stages counts 3, one with none
    // counts MAX(1, 0) = 1, as an outer join gives it. When no order matches, SUM is null and
    // COALESCE makes it 0.
    void bothDialectsGiveTheSameRows() {
        QFETCH(Conditions, conditions);
        QFETCH(QString, oracleWhere);
        const Answer d0 = request(moldQuery(0, conditions));
        const Answer d1 = request(moldQuery(1, conditions));

        // One row per payment stage, and one for an order without stages.
        const qint64 expected = m_fx.scalar(QStringLiteral("SELECT COALESCE(SUM(MAX(1, (SELECT COUNT(*) FROM "
                                                           "MTMTB WHERE TB001=TA001 AND TB002=TA002))), 0) "
                                                           "FROM MTMTA WHERE ") +
                                            oracleWhere);
        QCOMPARE(d0.rows.size(), expected);
        QCOMPARE(d1.rows.size(), expected);

        // Every field of the second dialect, taken from the same-named field of the first.
        QList<int> in0, in1;
        // Columns are paired by name without regard to case, since the dialects may order or spell
        // them differently. A name that the first dialect lacks fails the test and is shown in the
        // message.
        for (int c = 0; c < d1.fields.size(); ++c) {
            int j = 0;
            while (j < d0.fields.size() &&
                   d0.fields[j].name.compare(d1.fields[c].name, Qt::CaseInsensitive) != 0)
                ++j;
            QVERIFY2(j < d0.fields.size(), qPrintable(d1.fields[c].name));
            // The two lists grow together, so position k in both means the same field.
            in0 << j;
            in1 << c;
        }
        QStringList rows0, rows1;
        for (const auto& r : d0.rows)
            rows0 << key(r, in0);
        for (const auto& r : d1.rows)
            rows1 << key(r, in1);
        // The order of the rows is not part of the comparison. Sorting keeps duplicates, so a row
        // given twice by one dialect and once by the other still shows.
        std::sort(rows0.begin(), rows0.end());
        std::sort(rows1.begin(), rows1.end());
        QCOMPARE(rows1, rows0);
    }

    void ordersWithoutStagesAreKept() {
        for (int dialect : {0, 1}) {
            const Answer d = request(moldQuery(dialect, Conditions{"A2", {}, {}, {}, {}, {}}));
            int tb003 = 0;
            while (d.fields[tb003].name != QLatin1String("TB003"))
                ++tb003;
            // A null TB003 marks the row that the outer join made for an order without a stage.
            const qint64 without = std::count_if(d.rows.begin(), d.rows.end(),
                                                 [&](const QList<Variant>& r) { return r[tb003].isNull(); });
            QCOMPARE(without,
                     m_fx.scalar(QStringLiteral("SELECT COUNT(*) FROM MTMTA WHERE TA001='A2' AND NOT EXISTS "
                                                "(SELECT 1 FROM MTMTB WHERE TB001=TA001 AND TB002=TA002)")));
            // Keeps the comparison above from passing as 0 equal to 0.
            QVERIFY(without > 0);
        }
    }

    void computedColumns_data() {
        QTest::addColumn<int>("dialect");
        QTest::newRow("LEFT JOIN and +") << 0;
        QTest::newRow("(+) and ||") << 1;
    }
    void computedColumns() {
        QFETCH(int, dialect);
        // Equal ends narrow the range to the single order inserted by initTestCase.
        Conditions c{"A1", range("ZZ0001", "ZZ0001"), {}, {}, {}, {}};
        const Answer d = request(moldQuery(dialect, c));
        QCOMPARE(d.rows.size(), 1);
        // Takes the first field of that name; a missing one gives an empty Variant, which then
        // fails the comparison.
        auto field = [&](const char* name) {
            for (int i = 0; i < d.fields.size(); ++i)
                if (d.fields[i].name == QLatin1String(name))
                    return d.rows[0][i];
            return Variant();
        };
        // The voucher parts A1, 0001 and 1 are joined with hyphens. The sums are 100.5 + 5.25 =
        // 105.75 and 90 + 4.5 = 94.5, values that binary floating point holds exactly.
        QCOMPARE(field("TB009C").toText(), QStringLiteral("A1-0001-1"));
        QCOMPARE(field("TA031C").toFloat(), 105.75);
        QCOMPARE(field("TA020C").toFloat(), 94.5);

        // Across the demo orders: the concatenation and the sums hold row by row, against the stored stages.
        QHash<QString, QString> settlement;
        {
            // Maps type/number/stage to the joined voucher text. Stages with a null voucher part
            // are left out, so their concatenation is not checked.
            host::Database db(m_fx.file);
            host::Statement st = db.prepare(
                QStringLiteral("SELECT TB001, TB002, TB003, TB009, TB010, TB011 FROM MTMTB "
                               "WHERE TB009 IS NOT NULL AND TB010 IS NOT NULL AND TB011 IS NOT NULL"));
            while (st.step())
                settlement.insert(st.text(0) + QLatin1Char('/') + st.text(1) + QLatin1Char('/') + st.text(2),
                                  st.text(3) + QLatin1Char('-') + st.text(4) + QLatin1Char('-') + st.text(5));
        }
        const Answer all = request(moldQuery(dialect, Conditions{"A2", {}, {}, {}, {}, {}}));
        QHash<QString, int> at;
        // When a name occurs twice, its first position counts.
        for (int i = 0; i < all.fields.size(); ++i)
            if (!at.contains(all.fields[i].name))
                at.insert(all.fields[i].name, i);
        // Has to come before the lookups below: QHash's operator[] would insert 0 for a missing
        // name, and column 0 would be read in its place.
        for (const char* f : {"TA001", "TA002", "TB003", "TB009C", "TA031", "TA032", "TA031C"})
            QVERIFY2(at.contains(QLatin1String(f)), f);
        int checked = 0;
        for (const auto& r : all.rows) {
            QCOMPARE(r[at["TA031C"]].toFloat(), r[at["TA031"]].toFloat() + r[at["TA032"]].toFloat());
            // An order without stages gives a key that ends in a slash, with nothing for the
            // stage.
            const QString k = r[at["TA001"]].toText() + QLatin1Char('/') + r[at["TA002"]].toText() +
                              QLatin1Char('/') +
                              (r[at["TB003"]].isNull() ? QString() : r[at["TB003"]].toText());
            if (settlement.contains(k)) {
                QCOMPARE(r[at["TB009C"]].toText(), settlement.value(k));
                ++checked;
            }
        }
        // Proves that some rows did meet a stored voucher.
        QVERIFY(checked > 0);
    }
};

QTEST_GUILESS_MAIN(TestMoldQuery)
#include "tst_moldquery.moc"
