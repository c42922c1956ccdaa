// The sign-off request text and the reading of the server's answer: keys, elements, dates,
// columns counted in code-page bytes, the order of signers and pictures, the log of bad rows.
#include "report/SignOffAnswer.h"
#include "report/SignOffRequestText.h"

#include <QBuffer>
#include <QSet>
#include <QtTest>

#include <climits>
#include <cmath>

using platform::Variant;

namespace {

QString blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

// A small bitmap file of one colour, so a picture shows whose it is.
QByteArray bitmapOf(QRgb colour) {
    // Each picture is a single colour and bitmaps lose nothing, so the tests can compare one pixel
    // exactly to tell whose picture it is.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// One row of the matrix as a test states it. A null `picture` becomes a null cell in matrixOf(),
// not a cell of empty bytes.
struct Step {
    QString name, title, time;
    QByteArray picture;
};

// A sign-off matrix [column 0..lastColumn, row] with rows from firstRow.
Variant matrixOf(const QList<Step>& steps, int firstRow = 0, int lastColumn = 13) {
    Variant m = Variant::array2D({0, lastColumn}, {firstRow, firstRow + int(steps.size()) - 1});
    for (int r = 0; r < steps.size(); ++r) {
        // Fills columns 0 to 12 with their own names, "c0" to "c12"; the lines below then
        // overwrite 5, 10 and 12, so the order matters. The log test expects these fillers in the
        // columns it does not set.
        for (int c = 0; c <= std::min(lastColumn, 12); ++c)
            m.element(c, firstRow + r) = Variant(QStringLiteral("c%1").arg(c));
        // The writes to columns 5, 10 and 12 need a `lastColumn` of at least 12. Passing 12 gives
        // a matrix without the picture column, 13 one with it.
        m.element(5, firstRow + r) = Variant(steps[r].time);
        m.element(10, firstRow + r) = Variant(steps[r].name);
        m.element(12, firstRow + r) = Variant(steps[r].title);
        if (lastColumn >= 13)
            m.element(13, firstRow + r) =
                steps[r].picture.isNull() ? Variant::null() : Variant(steps[r].picture);
    }
    return m;
}

Variant entryOf(const QStringList& keys, const Variant& matrix) {
    QList<Variant> e{QStringLiteral("ZEZE02")};
    for (const QString& k : keys)
        e << Variant(k);
    // Keys sit at 1 to 4 and the matrix must land at 5, so missing keys are filled with empty
    // texts. Two keys give the marker, "A1", "0001", "", "" and then the matrix. More than four
    // keys would push the matrix out of its place.
    while (e.size() < 5)
        e << Variant(QString());
    e << matrix;
    return Variant(e);
}

Variant answerOf(const QList<Variant>& entries) {
    // Element 0 holds the number of entries, so entry n is found at index n, counted from 1. Tests
    // that need a wrong count build the array themselves or overwrite this element.
    QList<Variant> a{Variant(int(entries.size()))};
    a << entries;
    return Variant(a);
}

// In the order of the matrix rows, which is the reverse of the printed order. The three times are
// written differently on purpose of coverage: with seconds, with dashes and no time of day, and
// with short parts. The third name has 12 characters, 24 bytes in the code page, and so exceeds a
// column of 18.
const QList<Step> Signers = {
    {QStringLiteral("林美玲"), QStringLiteral("業務專員"), QStringLiteral("2005/03/07 10:20:30"),
     bitmapOf(qRgb(255, 0, 0))},
    {QStringLiteral("Amy Lin"), QStringLiteral("經理"), QStringLiteral("2005-03-08"),
     bitmapOf(qRgb(0, 255, 0))},
    {QStringLiteral("歐陽詠琪國際股份有限公司"), QStringLiteral("總經理"), QStringLiteral("2005/3/9 9:05"),
     bitmapOf(qRgb(0, 0, 255))},
};

} // namespace

// QtTest runs each private slot as a test; one with a partner ending in _data runs once for every
// row the partner adds. The QFETCH names and types must match the columns added there.
class TestSignOffAnswer : public QObject {
    Q_OBJECT
private slots:
    void keyFieldsOfAGroupExpression_data();
    void keyFieldsOfAGroupExpression();
    void formElements_data();
    void formElements();
    void signOffDates_data();
    void signOffDates();
    void signersInColumnsLastFirst_data();
    void signersInColumnsLastFirst();
    void whichEntriesBelongToTheVoucher_data();
    void whichEntriesBelongToTheVoucher();
    void incompleteRowsAreLoggedOnceWithTheKeys();
    void picturesOfASignerAreHeldOnce();
    void entriesWithoutHistoryAreLeftOut();
};

void TestSignOffAnswer::keyFieldsOfAGroupExpression_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("fields");
    // The expression is split at the plus signs, and of each part the text after the dot is kept.
    QTest::newRow("type and number") << "ClientDataSet1.TA001 + ClientDataSet1.TA002"
                                     << QStringList{"TA001", "TA002"};
    QTest::newRow("blanks around") << "  MTMTA.TA001+ MTMTA . TA002 " << QStringList{"TA001", "TA002"};
    // Only the first dot separates, so "a.b.c" gives "b.c" and not "c".
    QTest::newRow("text after the first dot") << "a.b.c+d.e" << QStringList{"b.c", "e"};
    // The part without a dot still gives an empty text, so the fields after it keep their
    // positions.
    QTest::newRow("a part without a dot names no field") << "TA001+MTMTA.TA002" << QStringList{"", "TA002"};
    QTest::newRow("one part") << "ClientDataSet1.TA001" << QStringList{"TA001"};
    // Blanks alone give an empty list, not a list with one empty field.
    QTest::newRow("empty") << "   " << QStringList();
}

void TestSignOffAnswer::keyFieldsOfAGroupExpression() {
    QFETCH(QString, expression);
    QFETCH(QStringList, fields);
    QCOMPARE(report::GroupKeyFields(expression), fields);
}

void TestSignOffAnswer::formElements_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("element");
    // The text is compared to the character, including the double blanks, the blank before one
    // equals sign and the line end. With two keys both extra parameters are written empty; with
    // three the fourth attribute is missing altogether.
    QTest::newRow("two keys") << QStringList{"A1", "0001"}
                              << " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='0001'  qmParameter3='' "
                                 " qmParameter4='' /> \r\n";
    QTest::newRow("three keys: no fourth parameter")
        << QStringList{"A1", "0001", "X"}
        << " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='0001'  qmParameter3='X' /> \r\n";
    QTest::newRow("four keys")
        << QStringList{"A1", "0001", "X", "Y"}
        << " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo ='0001'  qmParameter3='X'  "
           "qmParameter4='Y' /> \r\n";
    QTest::newRow("keys beyond four are left out") << QStringList{"A1", "0001", "X", "Y", "Z"}
                                                   << " <Form qmProgramID=''  qmFormType='A1'  qmSheetNo "
                                                      "='0001'  qmParameter3='X'  qmParameter4='Y' /> \r\n";
    // Doubling keeps the whole key inside its quoted value. The second key holds four quotes, so
    // eight stand between the outer pair.
    QTest::newRow("a quote in a key is doubled")
        << QStringList{"A'1", "00' or ''='"}
        << " <Form qmProgramID=''  qmFormType='A''1'  qmSheetNo ='00'' or ''''='''  qmParameter3=''  "
           "qmParameter4='' /> \r\n";
}

void TestSignOffAnswer::formElements() {
    QFETCH(QStringList, keys);
    QFETCH(QString, element);
    QCOMPARE(report::SignOffFormElement(keys), element);
}

void TestSignOffAnswer::signOffDates_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("dateKind");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("log");
    const QStringList none;
    // Compared letter by letter with what SignOffDate() writes, so this text has to change
    // together with the code's.
    const QStringList fixed{QStringLiteral("Warrning:無法做執行StrToDateTime(mDate),改用固定位數解法!!")};
    // Republic years are western years less 1911: 2005 gives 94. Kind 4 writes them as they are,
    // while kind 5 further down pads to three digits, 094.
    QTest::newRow("republic year, two digits") << "2005/03/07 10:20:30" << 4 << "/"
                                               << "94/03/07" << none;
    QTest::newRow("western year, dashes") << "2005-03-07" << 1 << "-"
                                          << "2005-03-07" << none;
    // The blanks around the time are ignored and one-digit parts are padded, so 3/7 becomes 03/07.
    QTest::newRow("month first, short parts") << " 2005/3/7 9:05 " << 2 << "/"
                                              << "03/07/2005" << none;
    QTest::newRow("digits only") << "20050307" << 5 << "."
                                 << "094.03.07" << none;
    // With dots the text is not read as a date, so year, month and day are taken by position:
    // characters 0 to 3, 5 to 6 and 8 to 9. The date still comes out, but the log tells of it.
    QTest::newRow("unreadable: fixed places") << "2005.03.07 10:20" << 5 << "/"
                                              << "094/03/07" << fixed;
    QTest::newRow("fixed places, day first, no separator") << "2005.03.07" << 3 << ""
                                                           << "07032005" << fixed;
    // Of the separator "/-" only the first character is used.
    QTest::newRow("fixed places, western") << "2005.03.07" << 1 << "/-"
                                           << "2005/03/07" << fixed;
    // Ten characters long, so the positions exist but hold no numbers. The text is returned whole
    // instead of being cut up into "yest/rd/y!".
    QTest::newRow("fixed places of no numbers") << "yesterday!" << 1 << "/"
                                                << "yesterday!" << fixed;
    // A kind that selects no layout leaves the text as it came and logs nothing.
    QTest::newRow("another date kind") << "2005/03/07" << 9 << "/"
                                       << "2005/03/07" << none;
    QTest::newRow("empty") << "   " << 1 << "/"
                           << "" << QStringList{QStringLiteral("Warrning:簽核時間為空")};
}

void TestSignOffAnswer::signOffDates() {
    QFETCH(QString, time);
    QFETCH(int, dateKind);
    QFETCH(QString, separator);
    QFETCH(QString, date);
    QFETCH(QStringList, log);
    QStringList written;
    // The date is returned and the messages go to the list, so both are checked; a message too
    // many fails the row just as a missing one does.
    QCOMPARE(report::SignOffDate(time, dateKind, separator, written), date);
    QCOMPARE(written, log);
}

void TestSignOffAnswer::signersInColumnsLastFirst_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<int>("firstRow");
    QTest::newRow("Big5, rows from 0") << 950 << 0;
    QTest::newRow("GBK, rows from 0") << 936 << 0;
    // The matrix's own lower bound decides where reading starts; taking row 0 for granted would
    // miss the bounds here, which are 1 to 3.
    QTest::newRow("Big5, rows from 1") << 950 << 1;
}

void TestSignOffAnswer::signersInColumnsLastFirst() {
    QFETCH(int, codePage);
    QFETCH(int, firstRow);
    const Variant answer = answerOf({entryOf({"A1", "0001"}, matrixOf(Signers, firstRow))});
    const report::SignOffVoucher v = report::LookUpSignOff(answer, {"A1", "0001"}, 4, "/", codePage);
    // The lines hold titles, names and dates, each column filled up to 18 bytes. A title of three
    // Chinese characters takes 6 bytes and gets 12 blanks, while a name of 24 bytes gets none and
    // pushes the next column to the right.
    QVERIFY(v.found);
    // A Chinese character takes two bytes in either code page; a name longer than its column stays whole.
    QCOMPARE(v.lines, QStringList({QStringLiteral("總經理") + blanks(12) + QStringLiteral("經理") +
                                       blanks(14) + QStringLiteral("業務專員") + blanks(10),
                                   QStringLiteral("歐陽詠琪國際股份有限公司") + QStringLiteral("Amy Lin") +
                                       blanks(11) + QStringLiteral("林美玲") + blanks(12),
                                   QStringLiteral("94/03/09") + blanks(10) + QStringLiteral("94/03/08") +
                                       blanks(10) + QStringLiteral("94/03/07") + blanks(10)}));
    // There are seven picture places whatever the number of signers. Three signers fill places 0
    // to 2, the last signer first, and the others stay null.
    QCOMPARE(v.pictures.size(), 7);
    QCOMPARE(v.pictures[0].pixel(1, 1), qRgb(0, 0, 255));
    QCOMPARE(v.pictures[1].pixel(1, 1), qRgb(0, 255, 0));
    QCOMPARE(v.pictures[2].pixel(1, 1), qRgb(255, 0, 0));
    for (int k = 3; k < 7; ++k)
        QVERIFY(v.pictures[k].isNull());
    QVERIFY(v.log.isEmpty());
}

void TestSignOffAnswer::whichEntriesBelongToTheVoucher_data() {
    QTest::addColumn<Variant>("answer");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("signers"); // columns of the names line
    // The two matrices differ in their number of signers, so the length of the names line tells
    // which entry was taken.
    const Variant one = matrixOf({Signers[0]});
    const Variant two = matrixOf({Signers[0], Signers[1]});
    QTest::newRow("the voucher's entry among others")
        << answerOf({entryOf({"A1", "0001"}, one), entryOf({"A1", "0002"}, two)}) << QStringList{"A1", "0002"}
        << true << 2;
    QTest::newRow("another voucher") << answerOf({entryOf({"A1", "0001"}, one)}) << QStringList{"A1", "0003"}
                                     << false << 0;
    // Both entries agree in the first three keys, so only the fourth, "R", can lead to the entry
    // with two signers.
    QTest::newRow("parameters 3 and 4 compared with four keys")
        << answerOf({entryOf({"A1", "0001", "P", "Q"}, one), entryOf({"A1", "0001", "P", "R"}, two)})
        << QStringList{"A1", "0001", "P", "R"} << true << 2;
    QTest::newRow("parameters not compared with two keys")
        << answerOf({entryOf({"A1", "0001", "P", "Q"}, one)}) << QStringList{"A1", "0001"} << true << 1;
    QTest::newRow("an entry without a matrix")
        << answerOf({entryOf({"A1", "0001"}, Variant())}) << QStringList{"A1", "0001"} << false << 0;
    // The count says 1, so the entry at index 2 is ignored although its keys match.
    QTest::newRow("entries past the count are not read")
        << Variant(QList<Variant>{1, entryOf({"A1", "0001"}, one), entryOf({"A1", "0002"}, two)})
        << QStringList{"A1", "0002"} << false << 0;
    // The entry has the same empty key, yet nothing is found: an empty first key matches no
    // voucher.
    QTest::newRow("an empty first key")
        << answerOf({entryOf({"", "0001"}, one)}) << QStringList{"", "0001"} << false << 0;
    QTest::newRow("an answer that is no array")
        << Variant(QStringLiteral("error")) << QStringList{"A1", "0001"} << false << 0;
    QTest::newRow("a null answer") << Variant::null() << QStringList{"A1", "0001"} << false << 0;
    // Answers of a server gone wrong: each is read as far as it goes, never past its bounds.
    QTest::newRow("an answer whose one element is below zero")
        << Variant::array(-1, -1) << QStringList{"A1", "0001"} << false << 0;
    // NaN gives no usable limit, so the bounds of the array decide how far to read.
    QTest::newRow("a count of no number: read to the end")
        << Variant(QList<Variant>{std::nan(""), entryOf({"A1", "0001"}, one)}) << QStringList{"A1", "0001"}
        << true << 1;
    // Builds an array whose only element sits at INT_MAX. An int counter cannot be stepped past
    // that index, so a plain loop up to and including the upper bound would overflow.
    const auto last = [](const Variant& value) {
        Variant a = Variant::array(INT_MAX, INT_MAX);
        a[INT_MAX] = value;
        return a;
    };
    // This array has no element 0 and therefore no count, and its entry is found all the same.
    QTest::newRow("the entry at the highest index")
        << last(entryOf({"A1", "0001"}, two)) << QStringList{"A1", "0001"} << true << 2;
    // Here the entry itself has only that one element, so there are no keys to compare and the
    // matrix is not where an entry keeps it.
    QTest::newRow("a matrix at the highest index of its entry")
        << answerOf({last(two)}) << QStringList{"A1", "0001"} << false << 0;
    QTest::newRow("steps up to the highest row")
        << answerOf({entryOf({"A1", "0001"}, matrixOf({Signers[0], Signers[1]}, INT_MAX - 1))})
        << QStringList{"A1", "0001"} << true << 2;
    // Columns 0 to -1 are an empty range, so INT_MAX rows hold no cells. The entry counts as found
    // because it has a matrix, but its names line is empty.
    QTest::newRow("a matrix of no columns and two billion rows")
        << answerOf({entryOf({"A1", "0001"}, Variant::array2D({0, -1}, {0, INT_MAX - 1}))})
        << QStringList{"A1", "0001"} << true << 0;
}

void TestSignOffAnswer::whichEntriesBelongToTheVoucher() {
    QFETCH(Variant, answer);
    QFETCH(QStringList, keys);
    QFETCH(bool, found);
    QFETCH(int, signers);
    const report::SignOffVoucher v = report::LookUpSignOff(answer, keys, 1, "/", 950);
    QCOMPARE(v.found, found);
    // Sizes count characters, not bytes. The first signer's name is 3 characters and 12 blanks, 15
    // in all; the second's is 7 and 11, which makes 18. The line is read for vouchers not found
    // too, so it must exist and be empty then.
    QCOMPARE(v.lines[1].size(), signers == 0 ? 0 : (signers == 1 ? 15 : 18 + 15));
    if (!found) {
        for (const QImage& picture : v.pictures)
            QVERIFY(picture.isNull());
    }
}

void TestSignOffAnswer::incompleteRowsAreLoggedOnceWithTheKeys() {
    QList<Step> steps = Signers;
    // One signer loses the title and another the time, and either gap is enough to keep the row
    // out of the printed lines. Only the middle signer remains.
    steps[0].title.clear();
    steps[2].time.clear();
    // Without the picture column the matrix still gives its lines.
    const Variant answer = answerOf({entryOf({"A1", "0001"}, matrixOf(steps, 0, 12))});
    const report::SignOffVoucher v = report::LookUpSignOff(answer, {"A1", "0001"}, 1, "/", 950);
    QVERIFY(v.found);
    QCOMPARE(v.lines[1], QStringLiteral("Amy Lin") + blanks(11));
    QStringList rowLog;
    // Appends the thirteen labelled cells of one row to `rowLog`, using the filler texts of
    // matrixOf() for the columns a Step does not set.
    const auto logRow = [&rowLog](const Step& s) {
        for (int c = 0; c <= 12; ++c) {
            static const QStringList labels{
                "0:關號=",        "1:支號=",          "2:流水號=",     "3:流程角色=",   "4:收件時間=",
                "5:簽核時間=",    "6:簽核狀態=",      "7:收件人ID=",   "8:收件人姓名=", "9:簽核人ID=",
                "10:簽核人姓名=", "11:部門職位代號=", "12:簽核人職稱="};
            const QString value = c == 5    ? s.time
                                  : c == 10 ? s.name
                                  : c == 12 ? s.title
                                            : QStringLiteral("c%1").arg(c);
            rowLog << labels[c] + value;
        }
    };
    // The keys head the log once, although two rows are incomplete. The rows follow in matrix
    // order, not in the printed order of last signer first.
    QStringList expected{"Key 1=A1", "Key 2=0001"};
    logRow(steps[0]);
    expected << rowLog;
    // Emptied so that the second row's lines do not bring the first row's along again.
    rowLog.clear();
    // An empty time has its own message ahead of the row's cells; the missing title above has
    // none.
    expected << QStringLiteral("Warrning:簽核時間為空");
    logRow(steps[2]);
    expected << rowLog;
    QCOMPARE(v.log, expected);
    for (const QImage& picture : v.pictures)
        QVERIFY(picture.isNull());
}

void TestSignOffAnswer::picturesOfASignerAreHeldOnce() {
    // Every step of 30 vouchers with its own copy of the signer's picture, as the bytes arrive
    // from the network; one step without a picture, one voucher without history.
    QList<Variant> entries;
    for (int v = 0; v < 30; ++v) {
        QList<Step> steps;
        for (const Step& s : Signers) {
            Step copy = s;
            // This constructor copies the bytes. Assigning the QByteArray would share its buffer,
            // and the count of three buffers below would then hold even if nothing had been shared
            // by the call under test.
            copy.picture = QByteArray(s.picture.constData(), s.picture.size());
            steps << copy;
        }
        if (v == 7)
            steps[1].picture = QByteArray();
        entries << entryOf({QStringLiteral("A1"), QStringLiteral("%1").arg(v, 4, 10, QChar('0'))},
                           matrixOf(steps));
    }
    entries << entryOf({QStringLiteral("A1"), QStringLiteral("9999")}, Variant());
    Variant answer = answerOf(entries);
    const Variant before = answer;
    // The result counts different pictures, not cells: 30 vouchers of three steps, less the one
    // without a picture, hold 89 pictures of three kinds.
    QCOMPARE(report::ShareSignaturePictures(answer), 3);
    // The set compares addresses, not contents, so equal pictures in separate buffers would count
    // separately.
    QSet<const char*> buffers;
    for (int v = 0; v < 30; ++v) {
        // Index v + 1 steps over the count at element 0, and element 5 of an entry is its matrix.
        const Variant& matrix = answer.at(v + 1).at(5);
        for (int r = 0; r < Signers.size(); ++r) {
            const Variant& cell = matrix.at(13, r);
            QCOMPARE(cell, before.at(v + 1).at(5).at(13, r)); // the same pictures
            if (cell.type() == Variant::Type::Bytes)
                buffers.insert(cell.toBytes().constData());
        }
    }
    QCOMPARE(buffers.size(), 3);
    // What the voucher prints is what it printed before.
    const report::SignOffVoucher voucher = report::SignOffIndex(answer).lookUp(
        {QStringLiteral("A1"), QStringLiteral("0003")}, 1, QStringLiteral("/"), 950);
    QVERIFY(voucher.found);
    // The last signer comes first, so place 0 is blue and place 2 red.
    QCOMPARE(voucher.pictures[0].pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(voucher.pictures[2].pixel(0, 0), qRgb(255, 0, 0));
}

void TestSignOffAnswer::entriesWithoutHistoryAreLeftOut() {
    const Variant withHistory = entryOf({QStringLiteral("A1"), QStringLiteral("0002")}, matrixOf(Signers));
    Variant answer = answerOf({entryOf({QStringLiteral("A1"), QStringLiteral("0001")}, Variant()),
                               withHistory, Variant(QStringLiteral("not an entry")),
                               entryOf({QStringLiteral("A1"), QStringLiteral("0003")}, Variant())});
    // Builds a new index for every call, so a lookup after the answer was changed reads its
    // present entries.
    const auto lookUp = [](const Variant& a, const QString& number) {
        return report::SignOffIndex(a).lookUp({QStringLiteral("A1"), number}, 1, QStringLiteral("/"), 950);
    };
    const report::SignOffVoucher before = lookUp(answer, QStringLiteral("0002"));
    // The result is the number of entries kept, one of four; the text that is no entry goes as
    // well. Element 0 is rewritten to match, so two elements remain.
    QCOMPARE(report::DropEntriesWithoutHistory(answer), 1);
    QCOMPARE(answer.count(), 2);
    QCOMPARE(answer.at(0).toInt(), 1);
    QCOMPARE(answer.at(1), withHistory);
    // What every voucher prints is what it printed before.
    const report::SignOffVoucher after = lookUp(answer, QStringLiteral("0002"));
    QVERIFY(after.found);
    QCOMPARE(after.lines, before.lines);
    QVERIFY(!lookUp(answer, QStringLiteral("0001")).found);
    // An entry past the count the answer gives is not one of it.
    Variant counted = answerOf({withHistory, withHistory});
    // Both entries have a history, but the count now covers only the first, so one is kept.
    counted[0] = Variant(1);
    QCOMPARE(report::DropEntriesWithoutHistory(counted), 1);
}

QTEST_GUILESS_MAIN(TestSignOffAnswer)
#include "tst_signoffanswer.moc"
