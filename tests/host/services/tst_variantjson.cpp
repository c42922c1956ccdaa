/*
 * Checks encode and decode as a pair, then decode alone on bad stored text. Both tests are data
 * driven: the slot ending in _data fills the rows, and the slot of the same name runs once for
 * each of them.
 */
#include "host/services/VariantJson.h"

#include <QtTest>

using platform::Variant;

// The stored text of a saved condition value: what goes in comes out, and a stored text that is
// broken says what is wrong with it.
class tst_VariantJson : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void malformedSaysWhy_data();
    void malformedSaysWhy();
};

void tst_VariantJson::roundTrip_data() {
    QTest::addColumn<Variant>("value");
    QTest::newRow("text") << Variant(QStringLiteral("C~1;2"));
    // Rows of unequal length, two cells and one, must each keep their own length.
    QTest::newRow("rows") << Variant(
        QList<Variant>{Variant(QList<Variant>{"M01", "一號"}), Variant(QList<Variant>{"M02"})});
    QTest::newRow("parts") << Variant(QList<Variant>{"a~", "~b"});
    // The null has to survive as an item, so the list still holds two.
    QTest::newRow("null inside") << Variant(QList<Variant>{Variant::null(), qint64(3)});
}

void tst_VariantJson::roundTrip() {
    QFETCH(Variant, value);
    QCOMPARE(host::VariantJson::decode(host::VariantJson::encode(value)), value);
}

void tst_VariantJson::malformedSaysWhy_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << "[[\"G0"
                               << "Malformed saved condition value: unterminated string at offset ";
    // This is valid JSON, yet refused: the outer brackets must hold exactly one value.
    QTest::newRow("two values")
        << "[1,2]"
        << "Malformed saved condition value: expected one value in brackets, found 2 values";
    QTest::newRow("an object")
        << "{\"a\":1}"
        << "Malformed saved condition value: expected one value in brackets, found an object";
}

void tst_VariantJson::malformedSaysWhy() {
    QFETCH(QString, stored);
    QFETCH(QString, message);
    try {
        host::VariantJson::decode(stored);
        // Reached only when decode accepts the text without throwing.
        QFAIL("decoded");
    } catch (const platform::VariantError& e) {
        const QString text = QString::fromUtf8(e.what());
        // Only the start is compared, since the first row's message goes on with an offset.
        QVERIFY2(text.startsWith(message), qPrintable(text));
        // That is Qt's JSON error text for a parse that succeeded, so it would mislead where only
        // the shape is wrong, as with [1,2].
        QVERIFY(!text.contains(QLatin1String("no error occurred")));
    }
}

QTEST_APPLESS_MAIN(tst_VariantJson)
#include "tst_variantjson.moc"
