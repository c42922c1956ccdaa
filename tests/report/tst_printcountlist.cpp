// The print counts a run collects, the shape they go to the server in, and the title of the print
// job named after their vouchers.
#include "report/PrintCountList.h"
#include "report/PrintOutcome.h"

#include <QtTest>

using platform::Variant;

namespace {

// A count is a list of table, field and condition. The table and the A1 part are fixed here, so
// count("TA025", "2") differs from count("TA025", "1") only in its TA002 value.
Variant count(const QString& field, const QString& number) {
    return Variant(QList<Variant>{"$$MTMTA", field, QStringLiteral("TA001='A1' and TA002='%1'").arg(number)});
}

// The packed conditions of a group, read as the server reads them: "length:condition" each.
QStringList unpacked(const QString& packed) {
    QStringList out;
    qsizetype at = 0;
    // The length ends a condition, not the next colon, so a condition may hold colons and digits
    // of its own. For "3:1=12:7:" the first pass takes three characters, "1=1", and moves to 5;
    // the second takes two, "7:", and ends at 9. Lengths count UTF-16 units, so a character
    // outside the basic plane counts as two.
    while (at < packed.size()) {
        const qsizetype colon = packed.indexOf(QLatin1Char(':'), at);
        // The marker becomes part of the compared text, so a malformed pack shows its position in
        // the failure message.
        if (colon < 0)
            return out << QStringLiteral("<no length at %1>").arg(at);
        const qsizetype length = packed.mid(at, colon - at).toLongLong();
        out << packed.mid(colon + 1, length);
        at = colon + 1 + length;
    }
    return out;
}

// [[table, field, packed conditions], ...] as text: "table field: condition | condition; ...".
QString shapeOf(const Variant& groups) {
    QStringList out;
    for (const Variant& g : groups.elements()) {
        const QStringList conditions = unpacked(g.at(2).toText());
        out << g.at(0).toText() + QLatin1Char(' ') + g.at(1).toText() + QStringLiteral(": ") +
                   conditions.join(QStringLiteral(" | "));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace

class TestPrintCountList : public QObject {
    Q_OBJECT
private slots:
    void groupedByTableAndColumnInOrder_data() {
        QTest::addColumn<QList<Variant>>("counts");
        QTest::addColumn<QString>("shape");
        QTest::newRow("one column") << QList<Variant>{count("TA025", "1"), count("TA025", "2"),
                                                      count("TA025", "3")}
                                    << "$$MTMTA TA025: TA001='A1' and TA002='1' | TA001='A1' and TA002='2' | "
                                       "TA001='A1' and TA002='3'";
        // Only neighbours with the same table and field share a group. The TA024 count stands
        // between the two TA025 counts, so three groups are expected and the order of the counts
        // is kept.
        QTest::newRow("columns taking turns")
            << QList<Variant>{count("TA025", "1"), count("TA024", "1"), count("TA025", "2")}
            << "$$MTMTA TA025: TA001='A1' and TA002='1'; $$MTMTA TA024: TA001='A1' and TA002='1'; $$MTMTA "
               "TA025: "
               "TA001='A1' and TA002='2'";
        // Sent with empty names, so the server refuses the run rather than a count going missing.
        // Colons, digits, quotes and characters outside the basic plane inside a condition.
        QTest::newRow("conditions that look like lengths")
            << QList<Variant>{Variant(QList<Variant>{"$$MTMTA", "TA025", "TA002='12:3' and TA001='𠀀:'"}),
                              Variant(QList<Variant>{"$$MTMTA", "TA025", "7:"})}
            << "$$MTMTA TA025: TA002='12:3' and TA001='𠀀:' | 7:";
        // The second count is no list, so its group has an empty table, field and pack. shapeOf
        // writes " : " for such a group, here after the "; " separator.
        QTest::newRow("a count of another shape") << QList<Variant>{count("TA025", "1"), Variant("TA025")}
                                                  << "$$MTMTA TA025: TA001='A1' and TA002='1';  : ";
    }
    void groupedByTableAndColumnInOrder() {
        QFETCH(QList<Variant>, counts);
        QFETCH(QString, shape);
        report::PrintCountList list;
        QVERIFY(list.isEmpty());
        // The counts go in by reference here, while the title test adds plain values; both must be
        // accepted.
        for (const Variant& c : counts)
            list.add(Variant::reference(const_cast<Variant&>(c)));
        QCOMPARE(list.size(), counts.size());
        QCOMPARE(shapeOf(list.toVariant()), shape);
        QList<Variant> each;
        list.forEach([&each](const Variant& params) { each << params; });
        QCOMPARE(each.size(), counts.size());
        // A count that is no list is only checked to be there; what forEach hands back for it is
        // not compared.
        for (int i = 0; i < counts.size(); ++i)
            if (counts[i].isArray())
                QCOMPARE(each[i], counts[i]);
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(list.toVariant().count(), 0);
    }

    void jobTitleNamesTheVouchers_data() {
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QString>("title");
        const QString report = QStringLiteral("示範公司 - 模具訂單憑證列印");
        QStringList thirteen;
        // The numbers are padded to four digits, 0001 to 0013.
        for (int n = 1; n <= 13; ++n)
            thirteen << QStringLiteral("TA001='A1' and TA002='%1'").arg(n, 4, 10, QLatin1Char('0'));
        QTest::newRow("one voucher") << QStringList{"TA001='A1' and TA002='0001'"} << report + ": A1-0001";
        QTest::newRow("three vouchers") << thirteen.mid(0, 3) << report + ": A1-0001, A1-0002, A1-0003";
        QTest::newRow("the first and the last of many")
            << thirteen << report + ": A1-0001 … A1-0013, 13 vouchers";
        // A doubled quote is how SQL writes one quote inside a value, so O''K is named O'K. 1=1
        // holds no quoted value and adds no voucher, not even an empty entry between the commas.
        QTest::newRow("a quote inside a value, a condition without values")
            << QStringList{"TA001='A1' and TA002='O''K'", "1=1", "TA001='A1' and TA002='0002'"}
            << report + ": A1-O'K, A1-0002";
        QTest::newRow("nothing named") << QStringList{"1=1"} << report;
    }
    void jobTitleNamesTheVouchers() {
        QFETCH(QStringList, conditions);
        QFETCH(QString, title);
        report::PrintCountList list;
        for (const QString& c : conditions)
            list.add(Variant(QList<Variant>{"$$MTMTA", "TA025", c}));
        report::PrintedVouchers vouchers;
        list.forEachCondition([&vouchers](const QString& c) { vouchers.add(report::PrintedVoucher(c)); });
        // The blanks around the report name belong to the input; the title is expected without
        // them.
        QCOMPARE(report::PrintJobTitle(QStringLiteral(" 示範公司 - 模具訂單憑證列印 "), vouchers), title);
    }
};

QTEST_GUILESS_MAIN(TestPrintCountList)
#include "tst_printcountlist.moc"
