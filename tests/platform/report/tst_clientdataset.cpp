/*
 * Tests ClientDataSet, the DataPacket it is filled from, and GroupExpression, which computes a
 * text from the dataset's current record. Two fake servers answer the dataset's calls: one returns
 * a fixed answer or error, the other cuts its rows into packets. The usual path is to set the
 * server and provider name, call dataRequest, then open and move the cursor. An answer comes
 * either as [names, types, rows] or as [names, types, columns, row count, more], where a column is
 * a pair of values and codes.
 */
#include "platform/automation/AutomationObject.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/GroupExpression.h"

#include <QtEndian>
#include <QtTest>

#include <cstring>

using namespace platform;

namespace {

// Stands in for the application server: records each data request and answers a packet.
class RecordingServer : public DispatchObject {
public:
    RecordingServer() : DispatchObject(QStringLiteral("TestServer")) {
        // The handler captures this, so the server must stay at one address; the tests create it
        // with make_shared and hand the dataset an AutomationPtr to it. The call is recorded
        // before failWith is looked at, so failed requests are logged too.
        addMethod(QStringLiteral("AS_DataRequest"), [this](VariantArgs& args) {
            calls << QStringList{argAt(args, 0, "AS_DataRequest").toText(),
                                 argAt(args, 1, "AS_DataRequest").toText()};
            if (failWith.size())
                throw AutomationError(failWith);
            return answer;
        });
    }
    QList<QStringList> calls;
    Variant answer;
    QString failWith;
};

// Stands in for a server that keeps the query and hands its rows on in packets: of the size the
// dataset asks for, or of `ownSize` when it leaves the size to the server.
class PagingServer : public DispatchObject {
public:
    explicit PagingServer(int rows, int ownSize = 4)
        : DispatchObject(QStringLiteral("TestServer")), m_own(ownSize) {
        // Row 3, for example, is "A1", "0003", 4.5. Even rows have a null in the third field, and
        // the second field is the zero-based row number, which lets tests recognise a row by its
        // text.
        for (int r = 0; r < rows; ++r)
            m_rows << QList<Variant>{QStringLiteral("A%1").arg(r / 3),
                                     QStringLiteral("%1").arg(r, 4, 10, QChar('0')),
                                     r % 2 ? Variant(r * 1.5) : Variant::null()};
        // A request rewinds to the first row and the packet size is its third argument;
        // AS_GetRecords carries on from m_next and takes the size as its second. Both log the size
        // just as it was received, so -1 shows up as "request -1".
        addMethod(QStringLiteral("AS_DataRequest"), [this](VariantArgs& args) {
            requests << QStringLiteral("request %1").arg(argAt(args, 2, "AS_DataRequest").toInt());
            m_next = 0;
            return packet(argAt(args, 2, "AS_DataRequest").toInt());
        });
        addMethod(QStringLiteral("AS_GetRecords"), [this](VariantArgs& args) {
            requests << QStringLiteral("next %1").arg(argAt(args, 1, "AS_GetRecords").toInt());
            // Asking again after the last packet is an error here, so a dataset that ignores the
            // packet's more flag fails the test instead of getting an empty packet.
            if (m_next >= m_rows.size())
                throw AutomationError(QStringLiteral("no query left"));
            return packet(argAt(args, 1, "AS_GetRecords").toInt());
        });
    }
    QStringList requests;
    QList<QList<Variant>> m_rows;

private:
    // Cuts the next slice and moves m_next forward. A count of zero or less means the server's own
    // size. With 10 rows and size 4 the packets hold 4, 4 and 2 rows; mid shortens the last one
    // and min keeps m_next at 10, so more becomes false exactly when no row is left, even if the
    // last packet is full.
    Variant packet(int count) {
        const int size = count > 0 ? count : m_own;
        DataPacket p = DataPacket::fromRows(
            {{"TA001", FieldType::String}, {"TA002", FieldType::String}, {"TA015", FieldType::Float}},
            m_rows.mid(m_next, size));
        m_next = std::min<int>(m_next + size, int(m_rows.size()));
        p.more = m_next < m_rows.size();
        return p.toVariant();
    }
    int m_own;
    int m_next = 0;
};

// An array with low bound 0. An empty list gives the bounds 0..-1, which is an array of no
// elements.
Variant texts(const QStringList& list) {
    Variant a = Variant::array(0, int(list.size()) - 1);
    for (int i = 0; i < list.size(); ++i)
        a[i] = list[i];
    return a;
}

// A three-part answer with three records; the last one has a null TA015, which the display tests
// rely on.
Variant moldOrders() {
    // Rows with bounds starting at 1, as some servers write them.
    Variant rows = Variant::array2D({1, 3}, {1, 3});
    const QList<QList<Variant>> values{
        {"A1", "0001", 100.5}, {"A1", "0002", 20}, {"B2", "0001", Variant::null()}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            rows.element(r + 1, c + 1) = values[r][c];
    }
    return VarArrayOf({texts({"TA001", "TA002", "TA015"}), texts({"String", "String", "Float"}), rows});
}

} // namespace

// The class has no data members, so each test builds its own servers and datasets and none depends
// on what another left behind. Qt Test finds the tests through the private slots, so a new one
// must be declared here to run.
class TestClientDataSet : public QObject {
    Q_OBJECT
private slots:
    void dataRequestReachesProviderAndFillsRows();
    void cursorMovesAndRemembersRecords();
    void malformedAnswersAreRejected_data();
    void malformedAnswersAreRejected();
    void errorsNameTheProblem();
    void packetsArriveUntilTheLast_data();
    void packetsArriveUntilTheLast();
    void forwardOnlyFetchesAsItGoesAndLetsGo();
    void rowsAreReadFromWhatArrived();
    void numbersOfEachRowAreRead();
    void malformedPacketsAreRejected_data();
    void malformedPacketsAreRejected();
    void groupExpressionValues_data();
    void groupExpressionValues();
    void groupExpressionErrors_data();
    void groupExpressionErrors();
};

void TestClientDataSet::dataRequestReachesProviderAndFillsRows() {
    auto server = std::make_shared<RecordingServer>();
    server->answer = moldOrders();
    Component owner;
    ClientDataSet ds(&owner);
    ds.setName("ClientDataSet1");
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    ds.dataRequest(QStringLiteral("Select TA001, TA002, TA015 From $$MTMTA"));
    // Exactly one call, with the provider name first and the request text second, unchanged down
    // to the $$ prefix.
    QCOMPARE(server->calls, (QList<QStringList>{{"Provider1", "Select TA001, TA002, TA015 From $$MTMTA"}}));
    // Fetching does not open a closed dataset. Further down, the second request is made while the
    // dataset is open, and it stays open with the new rows.
    QVERIFY(!ds.active());
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.fields().size(), 3);
    QCOMPARE(ds.fields()[2].type, FieldType::Float);
    QCOMPARE(ds.displayText("ta001"), QStringLiteral("A1")); // names match without case
    QCOMPARE(ds.displayText("TA015"), QStringLiteral("100.5"));
    ds.last();
    QCOMPARE(ds.displayText("TA015"), QString()); // null prints empty
    QVERIFY(IsNullValue(ds.value("TA015")));

    // An empty answer opens an empty dataset.
    server->answer = VarArrayOf({texts({"TA001"}), texts({"String"}), Variant::null()});
    ds.dataRequest("Select TA001 From $$MTMTA Where 1=0");
    QVERIFY(ds.active());
    QVERIFY(ds.isEmpty());
    // With no rows both ends are reached at once, and the record number is 0 because numbering
    // starts at 1.
    QVERIFY(ds.eof() && ds.bof());
    QCOMPARE(ds.recNo(), 0);
}

void TestClientDataSet::cursorMovesAndRemembersRecords() {
    ClientDataSet ds;
    // setData leaves the dataset open on its first record, so no call to open is needed here.
    ds.setData({{"K", FieldType::Integer}}, {{1}, {2}, {3}});
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(ds.bof() && !ds.eof());
    QStringList walked;
    for (ds.first(); !ds.eof(); ds.next())
        walked << ds.displayText("K");
    QCOMPARE(walked, (QStringList{"1", "2", "3"}));
    // Running off the end sets eof but does not move the cursor beyond record 3. That is why the
    // following prior lands on record 2, not 3, and clears eof.
    QCOMPARE(ds.recNo(), 3); // next past the end stays on the last row
    ds.prior();
    QCOMPARE(ds.recNo(), 2);
    QVERIFY(!ds.eof());
    const auto mark = ds.bookmark();
    // A move before the first record works the same way: bof is set and record 1 stays current.
    // Going to the bookmark then has to bring back record 2 from there.
    ds.first();
    ds.prior();
    QVERIFY(ds.bof());
    QCOMPARE(ds.recNo(), 1);
    ds.gotoBookmark(mark);
    QCOMPARE(ds.displayText("K"), QStringLiteral("2"));
    ds.setRecNo(3);
    QCOMPARE(ds.value("K"), Variant(3));
    ds.close();
    QCOMPARE(ds.recordCount(), 0);
    ds.open(); // rows are kept across close and open
    QCOMPARE(ds.recordCount(), 3);
}

void TestClientDataSet::malformedAnswersAreRejected_data() {
    QTest::addColumn<Variant>("answer");
    QTest::addColumn<QString>("message");
    QTest::newRow("not an array") << Variant("rows") << "must be a one-dimensional array";
    QTest::newRow("two parts") << VarArrayOf({texts({"A"}), texts({"String"})})
                               << "expected [names, types, rows]";
    QTest::newRow("types missing") << VarArrayOf({texts({"A", "B"}), texts({"String"}), Variant()})
                                   << "2 field names but 1 field types";
    QTest::newRow("unknown type") << VarArrayOf({texts({"A"}), texts({"Money"}), Variant()})
                                  << "unknown field type \"Money\"";
    // One row of one column against two declared fields. The array is otherwise valid, so the
    // width check is what must catch it.
    Variant narrow = Variant::array2D({0, 0}, {0, 0});
    QTest::newRow("rows too narrow") << VarArrayOf({texts({"A", "B"}), texts({"String", "String"}), narrow})
                                     << "rows have 1 columns for 2 fields";
    QTest::newRow("rows one-dimensional")
        << VarArrayOf({texts({"A"}), texts({"String"}), texts({"x"})}) << "two-dimensional array";
    QTest::newRow("nameless field") << VarArrayOf({texts({""}), texts({"String"}), Variant()})
                                    << "field 0 has no name";
}

void TestClientDataSet::malformedAnswersAreRejected() {
    QFETCH(Variant, answer);
    QFETCH(QString, message);
    auto server = std::make_shared<RecordingServer>();
    server->answer = answer;
    ClientDataSet ds;
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    try {
        ds.dataRequest("select");
        QFAIL("a malformed answer was accepted");
    } catch (const DataSetError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

void TestClientDataSet::errorsNameTheProblem() {
    ClientDataSet ds;
    ds.setName("ClientDataSet1");
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.first());          // closed
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.dataRequest("x")); // no server
    // One record with one field; the checks below use it, and it must still be there at the end.
    ds.setData({{"TA001", FieldType::String}}, {{"A1"}});
    try {
        ds.value("TA099");
        QFAIL("unknown field read");
    } catch (const DataSetError& e) {
        QCOMPARE(e.text(), QStringLiteral("ClientDataSet1: Field 'TA099' not found"));
    }
    // Record 2 does not exist, and the setData after it offers two values for one field. Since
    // "A1" is still read at the end, the refused setData must not have replaced the rows either.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setRecNo(2));
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setData({{"A", FieldType::String}}, {{1, 2}}));

    auto server = std::make_shared<RecordingServer>();
    server->failWith = "provider failed";
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    // The server's own error type comes out of dataRequest, not a DataSetError, so callers have to
    // expect both.
    QVERIFY_THROWS_EXCEPTION(AutomationError, ds.dataRequest("select"));
    QCOMPARE(ds.displayText("TA001"), QStringLiteral("A1")); // a failed request keeps the rows
}

void TestClientDataSet::packetsArriveUntilTheLast_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("packetRecords");
    QTest::addColumn<QStringList>("requests");
    // A size of -1 leaves the choice to the server, whose size is 4: 10 rows arrive as 4, 4 and 2,
    // hence one request and two follow-ups.
    QTest::newRow("packets of the server's size")
        << 10 << -1 << QStringList{"request -1", "next -1", "next -1"};
    QTest::newRow("packets of three") << 7 << 3 << QStringList{"request 3", "next 3", "next 3"};
    // Six rows fill two packets of three. The second already says that nothing follows, so a third
    // call would be wrong and would throw in PagingServer.
    QTest::newRow("the last packet full") << 6 << 3 << QStringList{"request 3", "next 3"};
    QTest::newRow("one packet holds all") << 2 << 5 << QStringList{"request 5"};
    QTest::newRow("no rows") << 0 << 5 << QStringList{"request 5"};
}

void TestClientDataSet::packetsArriveUntilTheLast() {
    QFETCH(int, rows);
    QFETCH(int, packetRecords);
    QFETCH(QStringList, requests);
    auto server = std::make_shared<PagingServer>(rows);
    ClientDataSet ds;
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    ds.setPacketRecords(packetRecords);
    ds.dataRequest("select");
    // All packets are fetched within dataRequest, before the dataset is opened. This holds when
    // the dataset is not set to unidirectional; the next test covers the other mode.
    QCOMPARE(server->requests, requests);
    QVERIFY(!ds.moreRows());
    ds.open();
    QCOMPARE(ds.recordCount(), rows);
    QList<QList<Variant>> walked;
    for (ds.first(); !ds.eof(); ds.next())
        walked << QList<Variant>{ds.value(0), ds.value(1), ds.value(2)};
    QCOMPARE(walked, server->m_rows);
    // Rows of every packet are reached directly, backwards too.
    if (rows > 0) {
        // Record numbers start at 1 and the TA002 texts at 0, so record 7 of 7 shows "0006".
        // Jumping to the last record and then the first crosses every packet boundary.
        ds.setRecNo(rows);
        QCOMPARE(ds.displayText("TA002"), QStringLiteral("%1").arg(rows - 1, 4, 10, QChar('0')));
        ds.setRecNo(1);
        QCOMPARE(ds.displayText("TA002"), QStringLiteral("0000"));
    }
    QCOMPARE(server->requests, requests); // nothing fetched twice
}

// In unidirectional mode a packet is fetched when the cursor needs it, and rows already passed can
// be released. Ten rows in packets of three come as 3, 3, 3 and 1, which means one request and
// three follow-ups by the end.
void TestClientDataSet::forwardOnlyFetchesAsItGoesAndLetsGo() {
    auto server = std::make_shared<PagingServer>(10);
    ClientDataSet ds;
    ds.setName("ClientDataSet1");
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    ds.setPacketRecords(3);
    ds.setUniDirectional(true);
    ds.dataRequest("select");
    ds.open();
    QCOMPARE(server->requests, QStringList{"request 3"});
    // The count covers the rows that have arrived so far, not the whole result; moreRows tells
    // that it may still grow.
    QCOMPARE(ds.recordCount(), 3);
    QVERIFY(ds.moreRows());
    // Record 3 is the last one held, and standing on it must not trigger a fetch. The next call to
    // next does.
    ds.setRecNo(3);
    QCOMPARE(server->requests.size(), 1);
    ds.next(); // past the rows held: the next packet comes
    QCOMPARE(server->requests, (QStringList{"request 3", "next 3"}));
    QCOMPARE(ds.recNo(), 4);
    QCOMPARE(ds.displayText("TA002"), QStringLiteral("0003"));
    ds.prior(); // back among the rows held
    QCOMPARE(ds.displayText("TA002"), QStringLiteral("0002"));
    ds.next();

    // Records 1 to 3 are let go while 4, the current one, stays. Record numbers do not shift:
    // record 4 is still number 4 and still shows "0003".
    ds.releaseRowsBefore(4);
    QCOMPARE(ds.firstHeldRecNo(), 4);
    QCOMPARE(ds.displayText("TA002"), QStringLiteral("0003"));
    // Each of these moves would land on a record before 4. All must be refused with the same
    // message, and without moving the cursor first, since the record number is checked after the
    // loop.
    for (const auto& act :
         QList<std::function<void()>>{[&] { ds.first(); }, [&] { ds.prior(); }, [&] { ds.setRecNo(2); },
                                      [&] { ds.gotoBookmark(0); }}) {
        try {
            act();
            QFAIL("a released row was reached");
        } catch (const DataSetError& e) {
            QVERIFY2(e.text().contains(QLatin1String("the rows held start at record 4")),
                     qPrintable(e.text()));
        }
    }
    QCOMPARE(ds.recNo(), 4); // a refused move leaves the cursor where it was
    // Record 6 has arrived, but releasing up to it would drop the current record 4.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.releaseRowsBefore(6)); // past the current row

    QStringList rest;
    // The loop does not begin with first, as elsewhere, because record 1 is gone and the call
    // would throw. It starts from the current record and yields the seven rows left.
    for (; !ds.eof(); ds.next())
        rest << ds.displayText("TA002");
    QCOMPARE(rest, (QStringList{"0003", "0004", "0005", "0006", "0007", "0008", "0009"}));
    QCOMPARE(server->requests, (QStringList{"request 3", "next 3", "next 3", "next 3"}));
    // Released rows still count: all ten are reported although records 1 to 3 are no longer held.
    QCOMPARE(ds.recordCount(), 10);
    QVERIFY(!ds.moreRows());

    // A new request starts over, all rows held again.
    ds.dataRequest("select");
    QCOMPARE(ds.firstHeldRecNo(), 1);
    QCOMPARE(ds.displayText("TA002"), QStringLiteral("0000"));
}

void TestClientDataSet::rowsAreReadFromWhatArrived() {
    // 600 rows of four texts and a number: a column of one repeated text holds it once.
    QList<QList<Variant>> rows;
    for (int r = 0; r < 600; ++r)
        rows << QList<Variant>{QStringLiteral("SDTest"), QStringLiteral("%1").arg(r),
                               QStringLiteral("K%1").arg(r % 7), Variant(qint64(r)), Variant::null()};
    const QList<DataField> fields{{"COMPANY", FieldType::String},
                                  {"TA002", FieldType::String},
                                  {"TA007", FieldType::String},
                                  {"TA025", FieldType::Integer},
                                  {"TA023", FieldType::String}};
    // Each column keeps its distinct values once, plus a code per row that points into them.
    // COMPANY needs one value for 600 rows, TA007 seven, and TA023 a single null. One byte can
    // tell 256 values apart, so the 600 in TA002 need a width of 2.
    const DataPacket built = DataPacket::fromRows(fields, rows);
    QCOMPARE(built.columns[0].values.size(), 1);
    QCOMPARE(built.columns[2].values.size(), 7);
    QCOMPARE(built.columns[4].values.size(), 1);
    QCOMPARE(built.columns[1].width, 2); // 600 distinct values need two bytes a row
    QCOMPARE(built.rows(), rows);

    auto server = std::make_shared<RecordingServer>();
    server->answer = built.toVariant();
    ClientDataSet ds;
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    ds.dataRequest("select");
    ds.open();
    // Record 512 is row 511 counting from zero. That lies beyond 255, so both bytes of the code
    // have to be read correctly.
    ds.setRecNo(512);
    QCOMPARE(ds.displayText("TA002"), QStringLiteral("511"));
    QCOMPARE(ds.value("TA025"), Variant(qint64(511)));
    // The text read is the one that arrived, not a copy of it.
    const Variant& arrived = server->answer.at(2).at(2).at(0).at(0);
    QCOMPARE(arrived.toText(), QStringLiteral("K0"));
    // Record 8 is row 7, and 7 % 7 is 0, so it shows "K0" again. Comparing the constData pointers,
    // not the characters, proves that the dataset shares the string's buffer.
    ds.setRecNo(8);
    QCOMPARE(ds.value("TA007").toText().constData(), arrived.toText().constData());
}

void TestClientDataSet::malformedPacketsAreRejected_data() {
    QTest::addColumn<Variant>("answer");
    QTest::addColumn<QString>("message");
    // Builds the five-part form with a single text column "A", so each row below can spoil one
    // part and leave the rest valid.
    const auto packet = [](const Variant& values, const QByteArray& codes, const Variant& count,
                           const Variant& more) {
        return VarArrayOf({texts({"A"}), texts({"String"}),
                           VarArrayOf({VarArrayOf({values, Variant(codes)})}), count, more});
    };
    const Variant ab = texts({"a", "b"});
    // The codes are 0 and 2, but the two values have the indexes 0 and 1, so row 1 points past the
    // end. The explicit length keeps the leading zero byte.
    QTest::newRow("a code naming no value")
        << packet(ab, QByteArray("\x00\x02", 2), 2, false) << "row 1 of column 0 names no value";
    QTest::newRow("codes of three bytes") << packet(ab, QByteArray(6, '\0'), 2, false) << "codes of 3 bytes";
    QTest::newRow("codes not a whole row each")
        << packet(ab, QByteArray(3, '\0'), 2, false) << "3 bytes of codes for 2 rows";
    // With zero rows there is no width to derive: dividing the code bytes by the row count would
    // divide by zero, so this case needs its own check.
    QTest::newRow("codes of no rows")
        << packet(ab, QByteArray(1, '\0'), 0, false) << "1 bytes of codes for 0 rows";
    QTest::newRow("a negative row count") << packet(ab, QByteArray(), -1, false) << "number of rows";
    QTest::newRow("more not a flag") << packet(ab, QByteArray(1, '\0'), 1, "yes") << "true or false";
    QTest::newRow("codes not bytes") << VarArrayOf({texts({"A"}), texts({"String"}),
                                                    VarArrayOf({VarArrayOf({ab, "00"})}), 2, false})
                                     << "must be [values, codes]";
    // Null in place of the values marks a column of plain numbers, eight bytes a row. Two rows
    // need 16 bytes, and 12 is not enough.
    QTest::newRow("numbers short of a row")
        << packet(Variant::null(), QByteArray(12, '\0'), 2, false) << "12 bytes of numbers for 2 rows";
    QTest::newRow("a column missing")
        << VarArrayOf({texts({"A", "B"}), texts({"String", "String"}),
                       VarArrayOf({VarArrayOf({ab, Variant(QByteArray(1, '\0'))})}), 1, false})
        << "1 columns for 2 fields";
    // A finding of the fuzzer: an array in the place of a field name.
    QTest::newRow("a field name that is an array")
        << VarArrayOf({VarArrayOf({texts({"A"})}), texts({"String"}),
                       VarArrayOf({VarArrayOf({ab, Variant(QByteArray(1, '\0'))})}), 1, false})
        << "Data packet: ";
    QTest::newRow("a field type that is an array")
        << VarArrayOf({texts({"A"}), VarArrayOf({texts({"Float"})}), Variant::null()}) << "Data packet: ";
}

void TestClientDataSet::numbersOfEachRowAreRead() {
    // Builds a number column by hand: eight little-endian bytes a row, holding the bits of a
    // double. A null row carries the NullNumber pattern instead, so it stays distinct from 0.0,
    // the last value wanted.
    QByteArray numbers;
    const QList<Variant> want{Variant(1.5), Variant::null(), Variant(-2e9), Variant(0.0)};
    for (const Variant& v : want) {
        quint64 bits = DataColumn::NullNumber;
        if (!v.isNull()) {
            const double d = v.toFloat();
            // memcpy takes over the bit pattern; a plain assignment would convert the number to an
            // integer and lose the fraction of 1.5.
            std::memcpy(&bits, &d, sizeof bits);
        }
        char le[8];
        qToLittleEndian(bits, le);
        numbers.append(le, 8);
    }
    const Variant answer =
        VarArrayOf({texts({"TB006"}), texts({"Float"}),
                    VarArrayOf({VarArrayOf({Variant::null(), Variant(numbers)})}), 4, false});
    const DataPacket p = DataPacket::fromVariant(answer);
    QCOMPARE(p.rows(), (QList<QList<Variant>>{{want[0]}, {want[1]}, {want[2]}, {want[3]}}));
    // Written again, the column stays numbers.
    QCOMPARE(DataPacket::fromVariant(p.toVariant()).rows(), p.rows());
    // The values part is null again, so writing the packet keeps the number form and does not fall
    // back to a value list with codes.
    QVERIFY(p.toVariant().at(2).at(0).at(0).isNull());
}

void TestClientDataSet::malformedPacketsAreRejected() {
    QFETCH(Variant, answer);
    QFETCH(QString, message);
    try {
        DataPacket::fromVariant(answer);
        QFAIL("a malformed packet was accepted");
    } catch (const DataSetError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

void TestClientDataSet::groupExpressionValues_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");
    QTest::newRow("two fields joined") << "ClientDataSet1.TA001 + ClientDataSet1.TA002"
                                       << "A10002";
    QTest::newRow("unqualified field") << "TA002"
                                       << "0002";
    QTest::newRow("blanks ignored") << "  TA001+TA002  "
                                    << "A10002";
    QTest::newRow("literal between") << "TA001 + '-' + TA002"
                                     << "A1-0002";
    // QTY is 7, so two numbers give 14 and not "77". As soon as one side is text, as in the next
    // row, plus joins: "7A1".
    QTest::newRow("numbers add") << "QTY + QTY"
                                 << "14";
    QTest::newRow("number and text join") << "QTY + TA001"
                                          << "7A1";
    QTest::newRow("null field is empty") << "TA001 + NOTE"
                                         << "A1";
    QTest::newRow("empty expression") << ""
                                      << "";
}

void TestClientDataSet::groupExpressionValues() {
    QFETCH(QString, expression);
    QFETCH(QString, value);
    ClientDataSet ds;
    ds.setName("ClientDataSet1");
    ds.setData({{"TA001", FieldType::String},
                {"TA002", FieldType::String},
                {"QTY", FieldType::Integer},
                {"NOTE", FieldType::String}},
               {{"A1", "0002", 7, Variant::null()}});
    // The expression is parsed without a dataset and evaluated against the current record, here
    // the only one. Null NOTE adds nothing to a joined text.
    const GroupExpression e(expression);
    QCOMPARE(e.evaluateText(ds), value);
}

void TestClientDataSet::groupExpressionErrors_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown field") << "ClientDataSet1.TA001 + ClientDataSet1.TX999"
                                   << "unknown field \"TX999\"";
    QTest::newRow("unknown dataset") << "ClientDataSet2.TA001"
                                     << "unknown dataset \"ClientDataSet2\"";
    // Positions count from 1. The text has seven characters, so the missing term is reported at 8,
    // just past the end; in the next row position 7 is where the second name begins.
    QTest::newRow("dangling plus") << "TA001 +"
                                   << "term expected at position 8";
    QTest::newRow("missing plus") << "TA001 TA002"
                                  << "\"+\" expected at position 7";
    QTest::newRow("open quote") << "TA001 + 'x"
                                << "unterminated text";
    QTest::newRow("no field after dot") << "ClientDataSet1."
                                        << "field name expected";
    QTest::newRow("other operator") << "TA001 * TA002"
                                    << "\"+\" expected";
}

void TestClientDataSet::groupExpressionErrors() {
    QFETCH(QString, expression);
    QFETCH(QString, message);
    ClientDataSet ds;
    ds.setName("ClientDataSet1");
    ds.setData({{"TA001", FieldType::String}, {"TA002", FieldType::String}}, {{"A1", "0001"}});
    try {
        // Parsing and evaluating share one statement inside the try, so the test accepts the error
        // from either step. Syntax mistakes need no dataset, while unknown names can be judged
        // only against one.
        GroupExpression(expression).evaluate(ds);
        QFAIL("no error raised");
    } catch (const ExpressionError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"
