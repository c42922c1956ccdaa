/*
 * Compares the SQL text built from condition values with tables of exact results. AddCondition
 * looks at the form of a value, single, range or list, and at the kind, then hands back one clause
 * and also joins it to the where-text it was given. ConditionShape and IsPlainNumber are tested by
 * themselves too, as they cover the marking of arrays and the form of numbers. The tests share no
 * state, so a row can be added or moved freely.
 */
#include "runtime/Conditions.h"

#include <QtTest>

using platform::Variant;
using runtime::AddCondition;
using runtime::ConditionShape;

namespace {

// Short names for the markers that stand as the first element of an array and say how the rest is
// to be read: as two bounds or as a list of values.
const Variant R = runtime::RangeMarker;
const Variant L = runtime::ListMarker;

Variant arr(const QList<Variant>& e) {
    return Variant(e);
}

} // namespace

class TestConditions : public QObject {
    Q_OBJECT

private slots:
    void shape_data() {
        QTest::addColumn<Variant>("value");
        QTest::addColumn<int>("shape");
        QTest::newRow("scalar") << Variant("X") << -1;
        QTest::newRow("empty") << Variant() << -1;
        QTest::newRow("marked range") << arr({R, "A", "B"}) << 0;
        QTest::newRow("marked list") << arr({L, "A"}) << 1;
        // No marker, so no shape is reported, but AddCondition still reads such an array as lower
        // and upper bound, as the plain pair among the clauses shows.
        QTest::newRow("plain pair") << arr({"A", "B"}) << -1;
        QTest::newRow("marker as a number is not a marker") << arr({4, "A", "B"}) << -1;
        QTest::newRow("empty array") << Variant::array(0, -1) << -1;
        QTest::newRow("two-dimensional array") << Variant::array2D({0, 1}, {0, 1}) << -1;
    }

    void shape() {
        QFETCH(Variant, value);
        QFETCH(int, shape);
        QCOMPARE(ConditionShape(value), shape);
    }

    void clauses_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Variant>("value");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("clause");

        QTest::newRow("text range") << "TA002" << arr({R, "A01", "A05"}) << 1
                                    << " (TA002 Between 'A01' and 'A05') ";
        QTest::newRow("text range, equal bounds") << "TA002" << arr({R, "X", "X"}) << 1 << " (TA002='X') ";
        QTest::newRow("text lower bound only") << "TA002" << arr({R, "X", ""}) << 1 << " (TA002>= 'X')";
        // A comparison with NULL is not true in SQL, so the second half is needed to keep rows
        // without a value, which count as lying below the upper bound.
        QTest::newRow("text upper bound only")
            << "TA002" << arr({R, "", "X"}) << 1 << " (TA002<= 'X' OR TA002 IS NULL )";
        QTest::newRow("text, no bounds") << "TA002" << arr({R, "", ""}) << 1 << "";
        QTest::newRow("text bounds are not trimmed")
            << "F" << arr({R, " A", "B "}) << 1 << " (F Between ' A' and 'B ') ";
        // For text, two blanks are a value and make a bound; for numbers, which are trimmed first,
        // the same blanks make none.
        QTest::newRow("text bound of blanks counts") << "F" << arr({R, "  ", ""}) << 1 << " (F>= '  ')";
        QTest::newRow("quote doubled") << "F" << arr({R, "O'Neil", ""}) << 1 << " (F>= 'O''Neil')";
        QTest::newRow("injection stays inside the literal")
            << "F" << arr({R, "x' OR '1'='1", "z'; DROP TABLE MTMTA; --"}) << 1
            << " (F Between 'x'' OR ''1''=''1' and 'z''; DROP TABLE MTMTA; --') ";
        QTest::newRow("scalar text") << "F" << Variant("X") << 1 << " (F>= 'X')";
        QTest::newRow("empty scalar") << "F" << Variant() << 1 << "";
        QTest::newRow("null scalar") << "F" << Variant::null() << 1 << "";
        QTest::newRow("plain pair") << "F" << arr({"A", "B"}) << 1 << " (F Between 'A' and 'B') ";
        QTest::newRow("pair with one element") << "F" << arr({"A"}) << 1 << " (F>= 'A')";
        QTest::newRow("marked range without an upper bound element")
            << "F" << arr({R, "A"}) << 1 << " (F>= 'A')";
        QTest::newRow("null bound is empty")
            << "F" << arr({R, Variant::null(), "B"}) << 1 << " (F<= 'B' OR F IS NULL )";
        QTest::newRow("array bound is empty")
            << "F" << arr({R, arr({"A"}), "B"}) << 1 << " (F<= 'B' OR F IS NULL )";

        QTest::newRow("number lower bound") << "QTY" << arr({R, "5", ""}) << 2 << " (QTY>=5)";
        // Kinds 2 and 3 both write numbers without quotes, and as nothing quotes them, a bound
        // must be a plain number to get into the clause.
        QTest::newRow("number upper bound")
            << "QTY" << arr({R, "", "7.5"}) << 3 << " (QTY<=7.5 OR QTY IS NULL )";
        QTest::newRow("number range trimmed")
            << "QTY" << arr({R, " 1 ", " 9"}) << 2 << " (QTY Between 1 and 9) ";
        QTest::newRow("number equal after trimming") << "QTY" << arr({R, "3", " 3 "}) << 2 << " (QTY=3) ";
        QTest::newRow("signed and decimal numbers")
            << "QTY" << arr({R, "-1.25", "+.5"}) << 2 << " (QTY Between -1.25 and +.5) ";
        QTest::newRow("number given as a number")
            << "QTY" << arr({R, 5, 10}) << 2 << " (QTY Between 5 and 10) ";
        // A bound that is not a number is dropped by itself. Here the lower one goes and 9 stays,
        // which leaves the form with an upper bound alone; if both go, there is no clause.
        QTest::newRow("not a number is empty")
            << "QTY" << arr({R, "1 OR 1=1", "9"}) << 2 << " (QTY<=9 OR QTY IS NULL )";
        QTest::newRow("injection in a number is dropped")
            << "QTY" << arr({R, "0); DELETE FROM ADMTA; --", "0x10"}) << 2 << "";
        QTest::newRow("blanks are no number") << "QTY" << arr({R, "  ", ""}) << 2 << "";
        QTest::newRow("exponent is not a plain number") << "QTY" << Variant("1e5") << 2 << "";

        // Empty items are skipped, and an item that is itself an array counts with its first
        // element: "B" enters the list and "display" is left out.
        QTest::newRow("list") << "F" << arr({L, "A", "", arr({"B", "display"})}) << 1 << "(F IN ('A', 'B'))";
        // Unlike bounds, list values are quoted for every known kind.
        QTest::newRow("list values quoted for numbers too")
            << "F" << arr({L, "1", "2"}) << 2 << "(F IN ('1', '2'))";
        QTest::newRow("list value quotes doubled") << "F" << arr({L, "it's"}) << 1 << "(F IN ('it''s'))";
        QTest::newRow("list without values") << "F" << arr({L, "", Variant::null(), Variant()}) << 1 << "";
        QTest::newRow("list item array with an empty first element")
            << "F" << arr({L, arr({"", "x"})}) << 1 << "";
        QTest::newRow("list item that is an empty array")
            << "F" << arr({L, Variant::array(0, -1), "C"}) << 1 << "(F IN ('C'))";

        // 0 and 4 lie just outside the known kinds 1 to 3. They give no clause, for a range as
        // well as for a list.
        QTest::newRow("unknown kind 0") << "F" << arr({R, "A", "B"}) << 0 << "";
        QTest::newRow("unknown kind 4") << "F" << arr({L, "A"}) << 4 << "";
    }

    void clauses() {
        QFETCH(QString, field);
        QFETCH(Variant, value);
        QFETCH(int, kind);
        QFETCH(QString, clause);

        // On an empty where-clause.
        QString where;
        // The old text must be replaced even when the value gives no clause, or a caller would
        // take the previous result for the new one.
        QString got = QStringLiteral("stale");
        AddCondition(where, field, value, got, kind);
        QCOMPARE(got, clause);
        QCOMPARE(where, clause.isEmpty() ? QString() : QStringLiteral("Where ") + clause);

        // After an earlier condition.
        QString more = QStringLiteral("Where  (A=1) ");
        // A where-text already begun is joined with " and " instead of a second "Where ". Without
        // a clause it stays as it was, so no dangling "and" is left behind.
        AddCondition(more, field, value, got, kind);
        QCOMPARE(more, clause.isEmpty() ? QStringLiteral("Where  (A=1) ")
                                        : QStringLiteral("Where  (A=1)  and ") + clause);
    }

    void byReference() {
        Variant target = arr({R, "A", "B"});
        QString where;
        QString clause;
        AddCondition(where, QStringLiteral("F"), Variant::reference(target), clause, 1);
        QCOMPARE(clause, QStringLiteral(" (F Between 'A' and 'B') "));
    }

    void plainNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        for (const char* yes : {"0", "12", "-3", "+4", "1.5", "1.", ".5", "-0.25"})
            QTest::newRow(yes) << QString::fromLatin1(yes) << true;
        // "1 " is refused because the check itself does not trim; AddCondition has to do so
        // before, which is why " 9" passes as a bound. The empty text gets the row name "empty".
        for (const char* no : {"", ".", "-", "1e3", "0x1F", "1,5", "1 ", "1.2.3", "--1", "1;"})
            QTest::newRow(no[0] ? no : "empty") << QString::fromLatin1(no) << false;
    }

    void plainNumbers() {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(runtime::IsPlainNumber(text), plain);
    }
};

QTEST_GUILESS_MAIN(TestConditions)
#include "tst_conditions.moc"
