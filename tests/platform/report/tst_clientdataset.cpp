/*
 * Checks that a dataset sends its query to a server object, unpacks the answer into typed fields
 * and rows, and serves as the source of values for text expressions. A fake server stands behind
 * dataRequest(): it logs the arguments and either hands back a packet set by the test or throws.
 * The cursor and expression tests fill the dataset through setData() and need no server.
 * Table-driven tests come in pairs, where the function ending in _data supplies the rows and its
 * partner runs once for each row. Expected failures are caught as typed exceptions and, where
 * wording matters, compared by text.
 */
#include "platform/automation/AutomationObject.h"
#include "platform/report/ClientDataSet.h"
#include "platform/report/GroupExpression.h"

#include <QtTest>

using namespace platform;

namespace {

// Stands in for the application server: records each data request and answers a packet.
class RecordingServer : public DispatchObject {
public:
    RecordingServer() : DispatchObject(QStringLiteral("TestServer")) {
        addMethod(QStringLiteral("AS_DataRequest"), [this](VariantArgs& args) {
            calls << QStringList{argAt(args, 0, "AS_DataRequest").toText(),
                                 argAt(args, 1, "AS_DataRequest").toText()};
            // The call is logged before this check, so a request that is made to fail is still
            // recorded. An empty failWith means success.
            if (failWith.size())
                throw AutomationError(failWith);
            return answer;
        });
    }
    QList<QStringList> calls;
    Variant answer;
    QString failWith;
};

// The upper bound is inclusive, hence size minus one: three strings give bounds 0 to 2.
Variant texts(const QStringList& list) {
    Variant a = Variant::array(0, int(list.size()) - 1);
    for (int i = 0; i < list.size(); ++i)
        a[i] = list[i];
    return a;
}

// Builds a packet in the order [names, types, rows]. The last row has a null in the Float column
// and the row before it an integer, so both must pass through a field declared Float.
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

class TestClientDataSet : public QObject {
    Q_OBJECT
private slots:
    void dataRequestReachesProviderAndFillsRows();
    void cursorMovesAndRemembersRecords();
    void malformedAnswersAreRejected_data();
    void malformedAnswersAreRejected();
    void errorsNameTheProblem();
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
    QCOMPARE(server->calls, (QList<QStringList>{{"Provider1", "Select TA001, TA002, TA015 From $$MTMTA"}}));
    // A request made while closed stores the rows without opening; the one further down, made
    // while open, leaves the dataset open.
    QVERIFY(!ds.active());
    ds.open();
    QCOMPARE(ds.recordCount(), 3);
    QCOMPARE(ds.fields().size(), 3);
    QCOMPARE(ds.fields()[2].type, FieldType::Float);
    QCOMPARE(ds.displayText("ta001"), QStringLiteral("A1")); // names match without case
    QCOMPARE(ds.displayText("TA015"), QStringLiteral("100.5"));
    ds.last();
    QCOMPARE(ds.displayText("TA015"), QString()); // null prints empty
    // An empty display text could also come from an empty string, so the value itself is checked
    // for null.
    QVERIFY(IsNullValue(ds.value("TA015")));

    // An empty answer opens an empty dataset.
    server->answer = VarArrayOf({texts({"TA001"}), texts({"String"}), Variant::null()});
    ds.dataRequest("Select TA001 From $$MTMTA Where 1=0");
    QVERIFY(ds.active());
    QVERIFY(ds.isEmpty());
    QVERIFY(ds.eof() && ds.bof());
    QCOMPARE(ds.recNo(), 0);
}

void TestClientDataSet::cursorMovesAndRemembersRecords() {
    ClientDataSet ds;
    // setData() also opens the dataset and puts the cursor on the first row, so no open() is
    // needed here.
    ds.setData({{"K", FieldType::Integer}}, {{1}, {2}, {3}});
    QCOMPARE(ds.recNo(), 1);
    QVERIFY(ds.bof() && !ds.eof());
    QStringList walked;
    // eof() turns true only when next() fails to move, not on reaching row 3; otherwise the walk
    // would end with 2.
    for (ds.first(); !ds.eof(); ds.next())
        walked << ds.displayText("K");
    QCOMPARE(walked, (QStringList{"1", "2", "3"}));
    QCOMPARE(ds.recNo(), 3); // next past the end stays on the last row
    ds.prior();
    QCOMPARE(ds.recNo(), 2);
    QVERIFY(!ds.eof());
    const auto mark = ds.bookmark();
    ds.first();
    // Going back from the first row leaves recNo at 1, the mirror of next() on the last row.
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
    // Each message is a fragment, because the test looks for it inside the full error text.
    QTest::newRow("not an array") << Variant("rows") << "must be a one-dimensional array";
    QTest::newRow("two parts") << VarArrayOf({texts({"A"}), texts({"String"})})
                               << "expected [names, types, rows]";
    QTest::newRow("types missing") << VarArrayOf({texts({"A", "B"}), texts({"String"}), Variant()})
                                   << "2 field names but 1 field types";
    QTest::newRow("unknown type") << VarArrayOf({texts({"A"}), texts({"Money"}), Variant()})
                                  << "unknown field type \"Money\"";
    // Bounds are inclusive on both sides, so 0 to 0 twice makes one row of one column against two
    // fields.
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
    ds.setData({{"TA001", FieldType::String}}, {{"A1"}});
    try {
        ds.value("TA099");
        QFAIL("unknown field read");
    } catch (const DataSetError& e) {
        // The full text is compared here, which fixes the dataset's name as a prefix.
        QCOMPARE(e.text(), QStringLiteral("ClientDataSet1: Field 'TA099' not found"));
    }
    // With one row the only record number is 1, so 2 is out of range.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setRecNo(2));
    // Two values do not fit one field. The refusal must also leave the old row in place, as the
    // last check reads TA001 again.
    QVERIFY_THROWS_EXCEPTION(DataSetError, ds.setData({{"A", FieldType::String}}, {{1, 2}}));

    auto server = std::make_shared<RecordingServer>();
    server->failWith = "provider failed";
    ds.setRemoteServer(Variant(AutomationPtr(server)));
    ds.setProviderName("Provider1");
    QVERIFY_THROWS_EXCEPTION(AutomationError, ds.dataRequest("select"));
    QCOMPARE(ds.displayText("TA001"), QStringLiteral("A1")); // a failed request keeps the rows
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
    // The plus sign adds when both sides are numbers, 7 + 7 = 14, and joins once either side is
    // text, so QTY + TA001 gives 7A1.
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
    // The dataset comes in only at evaluation; its name must equal the qualifier before the dot,
    // which is why setName() is called above.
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
    // Positions count from 1. The text has 7 characters, so the missing term is reported at 8,
    // just past the end; in the next row the second name starts at 7.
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
        // Construction and evaluation share the try block, so the test holds whether a bad
        // expression is refused while parsing or while reading fields.
        GroupExpression(expression).evaluate(ds);
        QFAIL("no error raised");
    } catch (const ExpressionError& e) {
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

// No drawing is done here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestClientDataSet)
#include "tst_clientdataset.moc"
