/*
 * Checks the binary property-list stream from both ends: the bytes PropertyListWriter puts out and
 * the input PropertyListReader accepts or refuses. Components or hand-built properties go through
 * a writer, and the result is read back either as plain properties or straight into a second
 * component. Broken input is assembled byte by byte with the small helpers, and the StreamError it
 * raises is compared by text and, for malformed bytes, by exact offset. Each reader takes the
 * header first and then the lists in the order they were written.
 */
#include "platform/components/ComboBox.h"
#include "platform/components/ComponentStream.h"
#include "platform/components/Form.h"
#include "platform/components/MarkShape.h"
#include "platform/components/Ruler.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// The explicit length of 6 keeps the closing zero byte, which a constructor that measures a C
// string would take as its end.
QByteArray header() {
    return QByteArray("CVPS\x01\x00", 6);
}

// Taking ints lets values such as 0xFF stand in the braces without a narrowing error; the cast
// then cuts each one to a single byte.
QByteArray bytes(std::initializer_list<int> list) {
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// A list holding one property named A with the given value bytes.
QByteArray listOfA(const QByteArray& value) {
    // The value starts at byte 9, after six header bytes, the list begin, the name length and the
    // letter. Offsets expected in the malformed rows count from there. The final 0 closes the
    // list.
    return header() + bytes({0x01, 0x01, 'A'}) + value + bytes({0x00});
}

StreamProperty prop(const char* name, StreamValue v) {
    return StreamProperty{QString::fromLatin1(name), std::move(v), 0};
}

// Reads every list of a stream; the number read.
int readAll(const QByteArray& data) {
    // Nothing is caught here, so a StreamError reaches the caller and the count so far is lost.
    PropertyListReader r(data);
    r.readHeader();
    int n = 0;
    while (!r.atEnd()) {
        r.readList();
        ++n;
    }
    return n;
}

// An empty result means that no StreamError was thrown, and the offset then keeps the value the
// caller gave it. Other exceptions are not caught and pass through.
QString failureOf(const QByteArray& data, qint64* offset = nullptr) {
    try {
        readAll(data);
    } catch (const StreamError& e) {
        if (offset)
            *offset = e.offset();
        return e.text();
    }
    return QString();
}

} // namespace

// Qt Test pairs a slot with its rows by the _data suffix, so the two functions must be renamed
// together.
class tst_ComponentStream : public QObject {
    Q_OBJECT
private slots:
    void roundTripThroughPublishedProperties();
    void oneListByteForByte();
    void integersTakeTheSmallestEncoding_data();
    void integersTakeTheSmallestEncoding();
    void malformedStreamsStopWithAMessage_data();
    void malformedStreamsStopWithAMessage();
    void everyCutOfAStreamFailsCleanly();
    void readingIntoAComponentChecksNamesAndKinds_data();
    void readingIntoAComponentChecksNamesAndKinds();
    void eventsAndReferencesAreNotStreamed();
};

void tst_ComponentStream::roundTripThroughPublishedProperties() {
    // The form is declared first so that it outlives the stack components built with its address;
    // locals are destroyed in reverse order.
    Form form;
    MarkShape a(&form), b(&form);
    Ruler ra(&form), rb(&form);
    ComboBox ca(&form), cb(&form);
    a.setBounds(-30, 12, 300, 70000 / 1000);
    a.setShapeType(50);
    // The caption mixes Chinese, Greek and quotation marks, so a conversion that loses characters
    // or stops at a quote shows up in the comparison.
    a.setCaption(QStringLiteral("嘜頭 Ω \"x\""));
    a.setCenterCaption(false);
    a.setFilled(true);
    a.setGradient(true);
    a.setGradientColor(0x123456);
    Pen pen;
    pen.setColor(clNavy);
    pen.setWidth(4);
    pen.setStyle(psDashDot);
    pen.setMode(pmMask);
    a.setPen(pen);
    Brush brush;
    brush.setStyle(bsClear);
    brush.setColor(clYellow);
    a.setBrush(brush);
    Font font(QStringLiteral("標楷體"), 18, CHINESEBIG5_CHARSET);
    font.setStyle(fsBold | fsUnderline);
    font.setColor(clMaroon);
    a.setFont(font);
    ra.setUnitSize(37.7953);
    // The outer spaces must survive, which rules out trimming on either side.
    ra.setCaption(QStringLiteral(" cm "));
    // The empty item in the middle must come back as an item of its own and not be dropped.
    ca.setItems({QStringLiteral("a"), QString(), QStringLiteral("第三")});

    const QStringList shapeProps{"Left",    "Top",    "Width",        "Height",        "ShapeType",
                                 "Caption", "Filled", "Gradient",     "GradientColor", "Pen",
                                 "Brush",   "Font",   "CenterCaption"};
    // One writer collects three lists behind a single header. The stream is then read in the same
    // order, because each readListInto call takes the next list.
    PropertyListWriter w;
    w.writeList(a, shapeProps);
    w.writeList(ra, {"UnitSize", "Caption"});
    w.writeList(ca, {"Items"});

    PropertyListReader r(w.data());
    r.readHeader();
    r.readListInto(b, shapeProps);
    r.readListInto(rb, {"UnitSize", "Caption"});
    r.readListInto(cb, {"Items"});
    // Being at the end shows that the three reads used up exactly what the three writes produced.
    QVERIFY(r.atEnd());

    QCOMPARE(b.boundsRect(), a.boundsRect());
    QCOMPARE(b.shapeType(), 50);
    QCOMPARE(b.caption(), a.caption());
    QCOMPARE(b.centerCaption(), false);
    QVERIFY(b.filled() && b.gradient());
    QCOMPARE(b.gradientColor(), 0x123456);
    QVERIFY(b.pen() == pen);
    QVERIFY(b.brush() == brush);
    QVERIFY(b.font() == font);
    // QCOMPARE allows doubles a tiny relative difference, so this is not a bit-for-bit check.
    QCOMPARE(rb.unitSize(), 37.7953);
    QCOMPARE(rb.caption(), QStringLiteral(" cm "));
    QCOMPARE(cb.items(), ca.items());
}

void tst_ComponentStream::oneListByteForByte() {
    Form form;
    MarkShape s(&form);
    s.setTag(5);
    s.setFilled(true);
    s.setCaption(QStringLiteral("A"));
    PropertyListWriter w;
    w.writeList(s, {"Tag", "Filled", "Caption"});
    // After the header comes 0x01 to open the list, then each name behind its length. Tag 5 is
    // 0x02 and one byte; a true Boolean is 0x08 with no payload; a text is 0x09, a four-byte
    // length with the low byte first, and the characters. The 0x00 closes the list. A change here
    // means that streams already written may no longer read.
    const QByteArray expected =
        header() + bytes({0x01, 3,   'T', 'a', 'g', 0x02, 5,   6,   'F',  'i', 'l', 'l', 'e', 'd', 0x08,
                          7,    'C', 'a', 'p', 't', 'i',  'o', 'n', 0x09, 1,   0,   0,   0,   'A', 0x00});
    QCOMPARE(w.data().toHex(' '), expected.toHex(' '));
}

// Rows sit on both sides of the limits where one, two, four and eight bytes take over: 127 still
// fits one byte, 128 needs two, and 32768 needs four.
void tst_ComponentStream::integersTakeTheSmallestEncoding_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("size");
    QTest::newRow("0") << qint64(0) << 0x02 << 1;
    QTest::newRow("-128") << qint64(-128) << 0x02 << 1;
    QTest::newRow("127") << qint64(127) << 0x02 << 1;
    QTest::newRow("128") << qint64(128) << 0x03 << 2;
    QTest::newRow("-32768") << qint64(-32768) << 0x03 << 2;
    QTest::newRow("32768") << qint64(32768) << 0x04 << 4;
    QTest::newRow("int max") << qint64(std::numeric_limits<int>::max()) << 0x04 << 4;
    // The cast to qint64 comes before the addition, since adding 1 to the largest int would
    // overflow.
    QTest::newRow("int max + 1") << qint64(std::numeric_limits<int>::max()) + 1 << 0x05 << 8;
    QTest::newRow("int min - 1") << qint64(std::numeric_limits<int>::min()) - 1 << 0x05 << 8;
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << 0x05 << 8;
}

void tst_ComponentStream::integersTakeTheSmallestEncoding() {
    QFETCH(qint64, value);
    QFETCH(int, tag);
    QFETCH(int, size);
    PropertyListWriter w;
    w.writeList({prop("N", StreamValue::ofInteger(value))});
    const QByteArray& d = w.data();
    // The sum is header, list begin, name length with the letter N, type byte, payload and list
    // end. For the value 128 that gives 6 + 1 + 2 + 1 + 2 + 1 = 13 bytes.
    QCOMPARE(d.size(), 6 + 1 + 2 + 1 + size + 1);
    QCOMPARE(int(quint8(d.at(9))), tag);
    PropertyListReader r(d);
    r.readHeader();
    const std::vector<StreamProperty> list = r.readList();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list[0].value.integer, value);
}

void tst_ComponentStream::malformedStreamsStopWithAMessage_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::addColumn<qint64>("offset");
    double nan = std::numeric_limits<double>::quiet_NaN();
    QByteArray nanBytes(reinterpret_cast<const char*>(&nan), 8);
    // Five records are nested, each opened by five bytes: type, two-byte field count, name length
    // and B. The first starts at byte 9, so the fifth, one more than allowed, starts at 9 + 4 * 5
    // = 29.
    QByteArray deep = header() + bytes({0x01, 0x01, 'A'});
    for (int i = 0; i < 5; ++i)
        deep += bytes({0x0B, 1, 0, 1, 'B'});
    deep += bytes({0x07, 0x00});
    // Each property takes three bytes, and the first starts at 7. The 257th, the first over the
    // limit, therefore starts at 7 + 256 * 3 = 775.
    QByteArray many = header() + bytes({0x01});
    for (int i = 0; i < 257; ++i)
        many += bytes({0x01, 'A', 0x07});
    many += bytes({0x00});

    QTest::newRow("another file") << QByteArray("GIF89a\x01\x00", 8) << "This is no component stream"
                                  << qint64(0);
    QTest::newRow("newer version") << QByteArray("CVPS\x02\x00", 6) << "version 2 is not supported"
                                   << qint64(4);
    QTest::newRow("header cut") << QByteArray("CVP") << "The stream ends too early" << qint64(3);
    QTest::newRow("no list begin") << header() + bytes({0x05}) << "A property list was expected" << qint64(6);
    // A bad name is reported at its length byte, not at the offending character.
    QTest::newRow("name with a dash")
        << header() + bytes({0x01, 2, 'A', '-', 0x07, 0x00}) << "characters a name cannot have" << qint64(7);
    QTest::newRow("name starting with a digit")
        << header() + bytes({0x01, 1, '7', 0x07, 0x00}) << "characters a name cannot have" << qint64(7);
    QTest::newRow("unnamed record field")
        << listOfA(bytes({0x0B, 1, 0, 0, 0x07})) << "A property has no name" << qint64(12);
    QTest::newRow("unknown type") << listOfA(bytes({0x7F})) << "Unknown value type 127" << qint64(9);
    // The length is refused at byte 14, right after its four bytes. A check made only after
    // fetching the text would report the end of the stream instead.
    QTest::newRow("huge text") << listOfA(bytes({0x09, 0xFF, 0xFF, 0xFF, 0x7F}))
                               << "A text of 2147483647 bytes is longer than the 65536 allowed" << qint64(14);
    // The text claims 16 bytes, but only x and the list end follow, so the offset is the size of
    // the data.
    QTest::newRow("text past the end")
        << listOfA(bytes({0x09, 0x10, 0, 0, 0, 'x'})) << "The stream ends too early" << qint64(16);
    // 0xC3 opens a two-byte sequence, and 0x28 cannot continue one.
    QTest::newRow("broken UTF-8") << listOfA(bytes({0x09, 2, 0, 0, 0, 0xC3, 0x28})) << "not valid UTF-8"
                                  << qint64(14);
    QTest::newRow("huge list of texts")
        << listOfA(bytes({0x0A, 0xFF, 0xFF, 0xFF, 0xFF})) << "A list of 4294967295 texts" << qint64(9);
    // Sixteen texts are announced with five bytes left after the count, so the count alone proves
    // that they cannot fit. It is reported at the type byte.
    QTest::newRow("list of texts beyond the stream") << listOfA(bytes({0x0A, 16, 0, 0, 0, 0, 0, 0, 0}))
                                                     << "longer than allowed or than the stream" << qint64(9);
    QTest::newRow("huge record") << listOfA(bytes({0x0B, 0xFF, 0xFF})) << "A record of 65535 fields"
                                 << qint64(9);
    QTest::newRow("record beyond the stream")
        << listOfA(bytes({0x0B, 10, 0, 1, 'B', 0x07})) << "A record of 10 fields" << qint64(9);
    QTest::newRow("records nested too deep") << deep << "Records are nested deeper than 4" << qint64(29);
    QTest::newRow("not a number") << listOfA(bytes({0x06}) + nanBytes) << "A number is not finite"
                                  << qint64(9);
    QTest::newRow("too many properties")
        << many << "More than 256 properties in one list" << qint64(7 + 256 * 3);
    // The data is ten bytes long and the missing end byte would be the eleventh, hence offset 10.
    QTest::newRow("list never closed")
        << header() + bytes({0x01, 0x01, 'A', 0x07}) << "The stream ends too early" << qint64(10);
}

void tst_ComponentStream::malformedStreamsStopWithAMessage() {
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    QFETCH(qint64, offset);
    // No row expects -1, so a read that raises no error cannot pass the offset check.
    qint64 at = -1;
    const QString error = failureOf(data, &at);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(at, offset);
    QVERIFY2(error.contains(QStringLiteral("(at byte %1)").arg(offset)), qPrintable(error));
}

void tst_ComponentStream::everyCutOfAStreamFailsCleanly() {
    Form form;
    MarkShape s(&form);
    s.setCaption(QStringLiteral("包裝 1/3"));
    ComboBox c(&form);
    c.setItems({QStringLiteral("x"), QStringLiteral("yy")});
    PropertyListWriter w;
    // The first entry is the size before any list is written, so the index of a boundary equals
    // the number of complete lists in front of it.
    QList<int> boundaries{int(w.data().size())};
    w.writeList(s, {"Left", "Caption", "Font", "Pen", "Filled"});
    boundaries.append(int(w.data().size()));
    w.writeList(c, {"Items"});
    boundaries.append(int(w.data().size()));
    // These two add an eight-byte number and an eight-byte integer, so cuts also fall inside wide
    // payloads.
    w.writeList({prop("D", StreamValue::ofDouble(2.5)), prop("Big", StreamValue::ofInteger(1LL << 40))});
    boundaries.append(int(w.data().size()));
    const QByteArray whole = w.data();
    QCOMPARE(readAll(whole), 3);

    for (int cut = 0; cut < whole.size(); ++cut) {
        const QByteArray part = whole.left(cut);
        // indexOf gives -1 for a cut inside the header or a list, and such a cut must fail. A cut
        // at the first boundary leaves only the header and must read as 0 lists.
        const qsizetype at = boundaries.indexOf(cut);
        if (at >= 0) {
            // Cut between two lists: what is there reads, and nothing more.
            QCOMPARE(readAll(part), int(at));
        } else {
            QVERIFY2(!failureOf(part).isEmpty(),
                     qPrintable(QStringLiteral("cut at %1 read without error").arg(cut)));
        }
    }
}

void tst_ComponentStream::readingIntoAComponentChecksNamesAndKinds_data() {
    QTest::addColumn<QList<StreamProperty>>("list");
    QTest::addColumn<QString>("message");
    using L = QList<StreamProperty>;
    // Visible is not among the names the test passes to readListInto, and a name outside that list
    // is an error, not something to skip.
    QTest::newRow("not stored") << L{prop("Visible", StreamValue::ofBoolean(false))}
                                << "has no stored property \"Visible\"";
    // The second name differs only in case, so names have to be matched without regard to it.
    QTest::newRow("twice") << L{prop("Filled", StreamValue::ofBoolean(true)),
                                prop("filled", StreamValue::ofBoolean(false))}
                           << "Property \"filled\" occurs twice";
    QTest::newRow("text for a Boolean") << L{prop("Filled", StreamValue::ofText("yes"))}
                                        << "Property \"Filled\" takes a Boolean, the stream holds a text";
    QTest::newRow("integer for a text") << L{prop("Caption", StreamValue::ofInteger(3))}
                                        << "Property \"Caption\" takes a text, the stream holds an integer";
    QTest::newRow("number for an integer")
        << L{prop("Width", StreamValue::ofDouble(2.5))}
        << "Property \"Width\" takes an integer, the stream holds a number";
    // 1LL << 33 is 8589934592, which fits the stream's eight-byte integer but not an int; it must
    // be refused, not cut down.
    QTest::newRow("integer beyond int") << L{prop("ShapeType", StreamValue::ofInteger(1LL << 33))}
                                        << "Property \"ShapeType\" is 8589934592, outside";
    // Faults inside a record carry the outer name as well, as in Pen.Style.
    QTest::newRow("pen style out of range")
        << L{prop("Pen", StreamValue::ofRecord({prop("Style", StreamValue::ofInteger(9))}))}
        << "Property \"Pen.Style\" is 9, outside 0 to 5";
    QTest::newRow("font field unknown")
        << L{prop("Font", StreamValue::ofRecord({prop("Shadow", StreamValue::ofBoolean(true))}))}
        << "Property \"Font\" has no field \"Shadow\"";
    QTest::newRow("font size zero") << L{prop("Font", StreamValue::ofRecord(
                                                          {prop("Size", StreamValue::ofInteger(0))}))}
                                    << "Property \"Font.Size\" is 0, outside 1 to 1000";
    QTest::newRow("pen as an integer") << L{prop("Pen", StreamValue::ofInteger(1))}
                                       << "Property \"Pen\" takes a record, the stream holds an integer";
}

void tst_ComponentStream::readingIntoAComponentChecksNamesAndKinds() {
    QFETCH(QList<StreamProperty>, list);
    QFETCH(QString, message);
    PropertyListWriter w;
    // A sound property first: reading stops at the fault, after what came before it.
    std::vector<StreamProperty> props{prop("Gradient", StreamValue::ofBoolean(true))};
    props.insert(props.end(), list.begin(), list.end());
    w.writeList(props);
    Form form;
    MarkShape target(&form);
    target.setName(QStringLiteral("shape1"));
    PropertyListReader r(w.data());
    r.readHeader();
    try {
        r.readListInto(target, {"Gradient", "Filled", "Caption", "ShapeType", "Pen", "Font", "Width"});
        QFAIL("the list was read");
    } catch (const StreamError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
        // Offset 6 is where the list begins, so the fault must be placed inside the list.
        QVERIFY(e.offset() > 6);
    }
    // Reading does not undo what it has already applied, so a caller that catches the error holds
    // a partly changed component.
    QVERIFY(target.gradient());
}

void tst_ComponentStream::eventsAndReferencesAreNotStreamed() {
    Form form;
    MarkShape s(&form);
    // An event, a reference to another component and an unknown name must all be refused by an
    // error that gives the name.
    for (const char* name : {"OnClick", "PopupMenu", "Nothing"}) {
        try {
            streamValueOf(s, QString::fromLatin1(name));
            QFAIL(name);
        } catch (const StreamError& e) {
            QVERIFY2(e.text().contains(QString::fromLatin1(name)), qPrintable(e.text()));
        }
    }
    // The opposite direction needs its own check, since a hand-made stream could name an event.
    QVERIFY_THROWS_EXCEPTION(StreamError,
                             applyStreamValue(s, QStringLiteral("OnClick"), StreamValue::ofInteger(0)));
}

// The test class is declared in a .cpp file, so the moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(tst_ComponentStream)
#include "tst_componentstream.moc"
