/*
 * Checks that a Variant comes back unchanged after being encoded to bytes and decoded again, and
 * that broken or oversized bytes end in a NetworkError with a telling message. Qt Test runs each
 * slot ending in _data first, then its partner once per row, which reads that row through QFETCH.
 * The helpers write raw bytes by hand, so the decoder can be fed shapes that no valid value gives.
 */
#include "platform/network/NetworkError.h"
#include "platform/network/VariantCodec.h"

#include <QtEndian>
#include <QtTest>

using platform::Variant;
namespace Codec = platform::VariantCodec;

namespace {

// Rows 0..1 and columns 3..5, six texts such as "1,3", with a null put in at (1, 4). Columns that
// start at 3 expose a decoder that restores the sizes but loses the low bounds.
Variant grid() {
    Variant g = Variant::array2D({0, 1}, {3, 5});
    for (int i = 0; i <= 1; ++i)
        for (int j = 3; j <= 5; ++j)
            g.element(i, j) = Variant(QStringLiteral("%1,%2").arg(i).arg(j));
    g.element(1, 4) = Variant::null();
    return g;
}

QByteArray header(quint8 tag) {
    return QByteArray(1, char(tag));
}

// Ten bytes: tag 8, dimension count 1, then both bounds as big-endian 32-bit integers. Callers
// append the elements, or leave them out on purpose. Taking mid(2) of the result leaves just the
// eight bytes of bounds.
QByteArray arrayHeader(qint32 low, qint32 high) {
    QByteArray b(1, char(8));
    b.append(char(1));
    char n[4];
    qToBigEndian(low, n);
    b.append(n, 4);
    qToBigEndian(high, n);
    b.append(n, 4);
    return b;
}

} // namespace

class tst_VariantCodec : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data() {
        QTest::addColumn<Variant>("value");
        QTest::newRow("empty") << Variant();
        QTest::newRow("null") << Variant::null();
        QTest::newRow("large integer") << Variant(qint64(1) << 53);
        QTest::newRow("negative integer") << Variant(qint64(-7));
        QTest::newRow("true") << Variant(true);
        // The sum is 0.30000000000000004 rather than 0.3, so any rounding on the way would show.
        QTest::newRow("float") << Variant(0.1 + 0.2);
        QTest::newRow("date-time") << Variant::fromDayNumber(38000.75);
        QTest::newRow("Chinese text") << Variant(QStringLiteral("模具訂單 O'Neil; \"x\""));
        QTest::newRow("empty text") << Variant(QString());
        // The length is passed because the first byte is zero: read as a C string, the literal
        // would give an empty array.
        QTest::newRow("bytes with zeros") << Variant(QByteArray("\x00\xff\x01", 3));
        QTest::newRow("array with a low bound of 1") << [] {
            Variant a = Variant::array(1, 3);
            a[1] = Variant(1);
            a[2] = Variant(QStringLiteral("two"));
            a[3] = Variant(QList<Variant>{Variant(3.5), Variant::null()});
            return a;
        }();
        QTest::newRow("empty array") << Variant(QList<Variant>{});
        QTest::newRow("one element at the highest bound") << [] {
            // An int counter that steps past this bound overflows, so loops over the elements
            // cannot rely on going one beyond the end.
            Variant a = Variant::array(INT_MAX, INT_MAX);
            a[INT_MAX] = Variant(QStringLiteral("last"));
            return a;
        }();
        // INT_MAX rows of zero columns make no elements at all, yet both pairs of bounds must come
        // back.
        QTest::newRow("rows of no columns") << Variant::array2D({0, INT_MAX - 1}, {0, -1});
        QTest::newRow("two dimensions with bounds") << grid();
        QTest::newRow("data packet shape") << Variant(
            QList<Variant>{Variant(QList<Variant>{"TA001"}), Variant(QList<Variant>{"String"}), grid()});
    }
    void roundTrip() {
        QFETCH(Variant, value);
        const Variant back = Codec::decode(Codec::encode(value));
        QCOMPARE(back.type(), value.type());
        QVERIFY(back == value);
        if (value.isArray()) {
            QCOMPARE(back.dimensions(), value.dimensions());
            for (int d = 1; d <= value.dimensions(); ++d)
                QCOMPARE(back.bounds(d), value.bounds(d));
        }
    }

    void referenceTravelsAsItsValue() {
        Variant target(QStringLiteral("SELECT 1"));
        QCOMPARE(Codec::decode(Codec::encode(Variant::reference(target))).toText(),
                 QStringLiteral("SELECT 1"));
    }

    void objectRefused() {
        // The object sits inside a list, so encode has to refuse it while walking the elements.
        // The pointer is null, which must not let it pass as an empty value.
        QVERIFY_THROWS_EXCEPTION(platform::NetworkError,
                                 Codec::encode(Variant(QList<Variant>{
                                     Variant(std::shared_ptr<platform::AutomationObject>(nullptr))})));
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QByteArray() << "ends early";
        QTest::newRow("unknown tag") << header(42) << "unknown value tag 42";
        QTest::newRow("integer cut short") << header(2) + QByteArray(3, '\0') << "ends early";
        QTest::newRow("text longer than the bytes")
            << header(6) + QByteArray("\x00\x00\x10\x00", 4) + QByteArray(10, 'a') << "ends early";
        QTest::newRow("array announcing a billion elements")
            << arrayHeader(0, 1000000000) << "1000000001 elements";
        QTest::newRow("array bounds upside down") << arrayHeader(5, 1) << "array bounds 5..1";
        QTest::newRow("array bounds from the lowest integer")
            << arrayHeader(INT_MIN, 0) + QByteArray(4, '\0') << "array bounds -2147483648..0";
        // 4294967296 rows of no columns multiply to zero elements, so checking the element count
        // alone would let this through; the bounds themselves must be refused.
        QTest::newRow("more rows than an array holds")
            << header(8) + QByteArray(1, char(2)) + arrayHeader(INT_MIN, INT_MAX).mid(2) +
                   arrayHeader(0, -1).mid(2)
            << "array bounds -2147483648..2147483647";
        QTest::newRow("three dimensions") << header(8) + QByteArray(1, char(3)) << "3 dimensions";
        QTest::newRow("bytes after the value") << header(0) + header(0) << "bytes after the value";
        // Each header opens an array of one element, which is the next header, and the final tag 0
        // closes the chain with an empty value. The bytes are well formed, so the depth limit is
        // what stops them.
        QByteArray deep;
        for (int i = 0; i < 40; ++i)
            deep += arrayHeader(0, 0);
        deep += header(0);
        QTest::newRow("arrays nested forty deep") << deep << "nested deeper than 32";
    }
    // What a message may make the reader hold is bounded before anything is allocated.
    void memoryBudget_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<bool>("refused");
        // One byte per empty element, 100010 bytes with the header. Eight times that is 800080
        // bytes, less than 100000 Variants take in memory, hence the refusal in the first row.
        const QByteArray empties = arrayHeader(0, 99999) + QByteArray(100000, '\0');
        QTest::newRow("100 000 empty elements in 8 times their bytes")
            << empties << qint64(8 * empties.size()) << true;
        QTest::newRow("100 000 empty elements with room for them")
            << empties << qint64(100000 * sizeof(Variant) + 64) << false;
        const QByteArray text = Codec::encode(Variant(QString(5000, QLatin1Char('x'))));
        QTest::newRow("a text within twice its bytes") << text << qint64(2 * text.size()) << false;
        QTest::newRow("a text over a smaller budget") << text << qint64(text.size() / 2) << true;
        QTest::newRow("no budget") << empties << qint64(-1) << false;
    }
    void memoryBudget() {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, budget);
        QFETCH(bool, refused);
        QString error;
        try {
            Codec::decode(bytes, budget);
        } catch (const platform::NetworkError& e) {
            error = e.text();
        }
        // The error stays empty when decoding succeeds. Checking the wording as well keeps a
        // refusal for some other reason from counting as a budget refusal.
        QCOMPARE(!error.isEmpty(), refused);
        if (refused)
            QVERIFY2(error.contains(QLatin1String("would take more than")), qPrintable(error));
    }

    void malformed() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            Codec::decode(bytes);
            QFAIL("malformed bytes decoded");
        } catch (const platform::NetworkError& e) {
            QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_VariantCodec)
#include "tst_variantcodec.moc"
