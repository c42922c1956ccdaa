/*
 * Pins down how a Variant converts, compares, copies and refers to other values, and which uses
 * raise VariantError. Conversions, failures and dates run row by row from their _data functions,
 * while the remaining tests build their values in place. Two distinctions run through the tests:
 * an empty value is not the same as null, and a copy is independent while a reference writes to
 * its target.
 */
#include "platform/variant/Variant.h"

#include <QTest>

#include <cmath>

using platform::ArrayBounds;
using platform::Variant;
using platform::VariantError;

class tst_Variant : public QObject {
    Q_OBJECT
private slots:
    void conversions_data();
    void conversions();
    void failedConversionsRaise_data();
    void failedConversionsRaise();
    void nullTests();
    void dayNumbers_data();
    void dayNumbers();
    void arraysKeepTheirBounds();
    void twoDimensionalArrays();
    void copiesAreIndependent();
    void referencesWriteThrough();
    void equality();
};

// Each row gives one value and what all four conversions must make of it.
void tst_Variant::conversions_data() {
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<bool>("boolean");
    QTest::addColumn<double>("real");

    // An empty value converts to the neutral value of each type, whereas null raises for text and
    // integer.
    QTest::newRow("empty") << Variant() << "" << qint64(0) << false << 0.0;
    QTest::newRow("integer") << Variant(42) << "42" << qint64(42) << true << 42.0;
    // True becomes -1 as a number, not 1, in both the integer and the float conversion.
    QTest::newRow("true is -1") << Variant(true) << "True" << qint64(-1) << true << -1.0;
    QTest::newRow("false") << Variant(false) << "False" << qint64(0) << false << 0.0;
    // A half goes to the even neighbour: 2.5 gives 2 here and 3.5 gives 4 in the next row.
    // Truncation would fail the second, and rounding halves up the first.
    QTest::newRow("float rounds half to even") << Variant(2.5) << "2.5" << qint64(2) << true << 2.5;
    QTest::newRow("float 3.5") << Variant(3.5) << "3.5" << qint64(4) << true << 3.5;
    // The spaces are ignored when the text is read as a number but kept when it is read as text.
    QTest::newRow("numeric text") << Variant(" 17 ") << " 17 " << qint64(17) << true << 17.0;
    // Text with a fraction is accepted as an integer too and rounded, here to 1.
    QTest::newRow("decimal text") << Variant("1.25") << "1.25" << qint64(1) << true << 1.25;
}

void tst_Variant::conversions() {
    QFETCH(Variant, value);
    QFETCH(QString, text);
    QFETCH(qint64, integer);
    QFETCH(bool, boolean);
    QFETCH(double, real);
    QCOMPARE(value.toText(), text);
    QCOMPARE(value.toBool(), boolean);
    QCOMPARE(value.toInteger(), integer);
    QCOMPARE(value.toFloat(), real);
}

void tst_Variant::failedConversionsRaise_data() {
    QTest::addColumn<Variant>("value");
    QTest::addColumn<QString>("target");
    QTest::newRow("word as integer") << Variant("abc") << "integer";
    // Digits at the front are not enough: the whole text has to be a number.
    QTest::newRow("word as float") << Variant("12x") << "float";
    QTest::newRow("word as Boolean") << Variant("maybe") << "bool";
    QTest::newRow("null as text") << Variant::null() << "text";
    QTest::newRow("null as integer") << Variant::null() << "integer";
    QTest::newRow("array as text") << Variant(QList<Variant>{1, 2}) << "text";
    QTest::newRow("word as date") << Variant("not a date") << "date";
    QTest::newRow("integer as object") << Variant(3) << "object";
    // Day numbers that came over the wire: no integer holds them.
    QTest::newRow("date of no number as integer") << Variant::fromDayNumber(std::nan("")) << "integer";
    // A signed 64-bit integer ends near 9.22e18. Casting a larger double is undefined in C++, so
    // the range has to be checked before the conversion.
    QTest::newRow("date beyond 64 bits as integer") << Variant::fromDayNumber(1e19) << "integer";
    QTest::newRow("float beyond 64 bits as integer") << Variant(-1e19) << "integer";
}

void tst_Variant::failedConversionsRaise() {
    QFETCH(Variant, value);
    // The name chooses the conversion to call; a name not tested for below, such as "object", ends
    // in toObject().
    QFETCH(QString, target);
    bool raised = false;
    try {
        if (target == QLatin1String("integer"))
            value.toInteger();
        else if (target == QLatin1String("float"))
            value.toFloat();
        else if (target == QLatin1String("bool"))
            value.toBool();
        else if (target == QLatin1String("text"))
            value.toText();
        else if (target == QLatin1String("date"))
            value.toDateTime();
        else
            value.toObject();
    } catch (const VariantError& e) {
        raised = true;
        // The message has to name the type of the value that would not convert.
        QVERIFY(e.text().contains(value.typeName()));
    }
    // Catches a conversion that returned quietly instead of raising.
    QVERIFY(raised);
}

// IsNullValue() holds for empty and null alike, while the member isNull() holds for null only.
// Empty text and 0 are real values to IsNullValue(). Boolean words are read in either case.
void tst_Variant::nullTests() {
    QVERIFY(Variant("TRUE").toBool());
    QVERIFY(!Variant("false").toBool());
    QVERIFY(platform::IsNullValue(Variant()));
    QVERIFY(platform::IsNullValue(Variant::null()));
    QVERIFY(!platform::IsNullValue(Variant("")));
    QVERIFY(!platform::IsNullValue(Variant(0)));
    QVERIFY(Variant::null().isNull());
    QVERIFY(!Variant().isNull());
}

void tst_Variant::dayNumbers_data() {
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<double>("days");
    QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    // 2000-01-01 is day 36526. Four years with one leap day add 1461, and 31 days of January and
    // 14 of February add 45, which makes 38032.
    QTest::newRow("2004-02-15") << QDateTime(QDate(2004, 2, 15), QTime(0, 0)) << 38032.0;
    // The time of day is the fraction, so noon adds 0.5.
    QTest::newRow("noon") << QDateTime(QDate(2000, 1, 1), QTime(12, 0)) << 36526.5;
    QTest::newRow("before day zero") << QDateTime(QDate(1899, 12, 29), QTime(0, 0)) << -1.0;
}

// Goes from date to number and back, then from the bare number to the date, so an error in one
// direction cannot hide behind the other.
void tst_Variant::dayNumbers() {
    QFETCH(QDateTime, when);
    QFETCH(double, days);
    const Variant v = Variant::dateTime(when);
    QCOMPARE(v.type(), Variant::Type::DateTime);
    QCOMPARE(v.toDayNumber(), days);
    QCOMPARE(v.toDateTime(), when);
    QCOMPARE(Variant::fromDayNumber(days).toDateTime(), when);
}

void tst_Variant::arraysKeepTheirBounds() {
    // Both bounds are inclusive: indexes 1, 2 and 3 exist, 0 and 4 do not.
    Variant a = Variant::array(1, 3);
    QCOMPARE(a.lowBound(), 1);
    QCOMPARE(a.highBound(), 3);
    a[1] = QStringLiteral("one");
    a[3] = 3;
    QCOMPARE(a.at(1).toText(), QStringLiteral("one"));
    // An element that was never assigned is empty.
    QVERIFY(a.at(2).isEmpty());
    QVERIFY_THROWS_EXCEPTION(VariantError, a.at(0));
    QVERIFY_THROWS_EXCEPTION(VariantError, a.at(4));
    // Takes the new high bound, not a count, and keeps the elements already there.
    a.redim(4);
    QCOMPARE(a.highBound(), 4);
    QCOMPARE(a.at(3).toInt(), 3);

    // A high bound one below the low bound is how an array without elements is written; one
    // further down raises.
    const Variant empty = Variant::array(0, -1);
    QCOMPARE(empty.count(), 0);
    QVERIFY_THROWS_EXCEPTION(VariantError, Variant::array(0, -2));
    QVERIFY_THROWS_EXCEPTION(VariantError, Variant(5).bounds());

    // Bounds at the ends of the integers: one element at either end, and no more elements than
    // an array can count.
    QCOMPARE(Variant::array(INT_MIN, INT_MIN).count(), 1);
    QCOMPARE(Variant::array(INT_MAX, INT_MAX).count(), 1);
    // This range has 4294967296 elements, and computing high - low + 1 in int would overflow.
    QVERIFY_THROWS_EXCEPTION(VariantError, Variant::array(INT_MIN, INT_MAX));
    // The second dimension is empty, so the product would be 0; the first must be refused on its
    // own.
    QVERIFY_THROWS_EXCEPTION(VariantError, Variant::array2D({INT_MIN, INT_MAX}, {0, -1}));
    // Each dimension is acceptable alone, but 65536 * 65536 is 2 to the 32nd, which wraps to 0 in
    // 32 bits.
    QVERIFY_THROWS_EXCEPTION(VariantError, Variant::array2D({0, 65535}, {0, 65535}));
    Variant low = Variant::array(INT_MIN, INT_MIN);
    // Growing an array obeys the same limit as creating one.
    QVERIFY_THROWS_EXCEPTION(VariantError, low.redim(INT_MAX));
}

void tst_Variant::twoDimensionalArrays() {
    // A 2 x n array of keys and values, as system information travels.
    Variant m = Variant::array2D(ArrayBounds{0, 1}, ArrayBounds{0, 2});
    QCOMPARE(m.dimensions(), 2);
    // Dimensions are numbered from 1, although the indexes within these start at 0.
    QCOMPARE(m.bounds(2), (ArrayBounds{0, 2}));
    for (int j = 0; j <= 2; ++j) {
        m.element(0, j) = QStringLiteral("Sys%1").arg(j);
        m.element(1, j) = j * 10;
    }
    QCOMPARE(m.at(0, 2).toText(), QStringLiteral("Sys2"));
    QCOMPARE(m.at(1, 1).toInt(), 10);
    QVERIFY_THROWS_EXCEPTION(VariantError, m.at(2, 0));
    QVERIFY_THROWS_EXCEPTION(VariantError, m.at(0)); // not one-dimensional
    QVERIFY_THROWS_EXCEPTION(VariantError, m.bounds(3));
}

void tst_Variant::copiesAreIndependent() {
    Variant a(QList<Variant>{1, QStringLiteral("x"), Variant(QList<Variant>{2, 3})});
    Variant b = a;
    // Writing to one copy must leave the other alone, even if the two share storage until then.
    b[0] = 99;
    QCOMPARE(a.at(0).toInt(), 1);
    QCOMPARE(b.at(0).toInt(), 99);
    // Taking a nested array out yields a copy as well, so the write below does not reach the array
    // inside a.
    Variant inner = a.at(2);
    inner[0] = 7;
    QCOMPARE(a.at(2).at(0).toInt(), 2);
}

void tst_Variant::referencesWriteThrough() {
    Variant target(1);
    Variant ref = Variant::reference(target);
    QVERIFY(ref.isReference());
    // A reference answers with its target's type, not one of its own.
    QCOMPARE(ref.type(), Variant::Type::Integer);
    // Assigning may change the type of the target: it goes from integer to text here and to an
    // array below, and the first reference then sees both elements.
    ref.assign(QStringLiteral("written"));
    QCOMPARE(target.toText(), QStringLiteral("written"));
    // A reference to a reference reaches the first target.
    Variant ref2 = Variant::reference(ref);
    ref2.assign(Variant(QList<Variant>{1, 2}));
    QVERIFY(target.isArray());
    QCOMPARE(ref.count(), 2);
}

void tst_Variant::equality() {
    // Numbers compare by value across integer and float, but a number never equals its text.
    QCOMPARE(Variant(1), Variant(1.0));
    QVERIFY(Variant(1) != Variant("1"));
    QCOMPARE(Variant(QList<Variant>{1, "a"}), Variant(QList<Variant>{1, "a"}));
    // Both arrays hold two empty elements, so only the bounds tell them apart.
    QVERIFY(Variant::array(0, 1) != Variant::array(1, 2));
    // Null equals null here, unlike in SQL, yet differs from empty.
    QCOMPARE(Variant::null(), Variant::null());
    QVERIFY(Variant() != Variant::null());
}

QTEST_GUILESS_MAIN(tst_Variant)
#include "tst_variant.moc"
