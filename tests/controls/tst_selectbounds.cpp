/*
 * Checks, row by row, how a typed bound is read as a date and when a lower and an upper bound must
 * change places. Qt Test runs each test slot once per row of the slot with the same name plus
 * _data, and QFETCH takes the cells by column name, so names and types must agree on both sides.
 * Enums travel through the tables as int, which needs no metatype registration, and are cast back
 * just before the call.
 */
#include "controls/SelectBounds.h"

#include <QDate>
#include <QTest>

using namespace controls;
using namespace runtime;

class tst_SelectBounds : public QObject {
    Q_OBJECT
private slots:
    void readDate_data();
    void readDate();
    void exchange_data();
    void exchange();
};

void tst_SelectBounds::readDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sign");
    QTest::addColumn<int>("order");
    QTest::addColumn<QDate>("expected"); // null: reads as no date

    // Two target dates serve the readable rows: texts with a day give 15 February, texts without
    // one give 1 March.
    const QDate mar1(2004, 3, 1), feb15(2004, 2, 15);
    QTest::newRow("ymd full") << "2004/02/15"
                              << "/" << int(dt_YYYYMMDD) << feb15;
    QTest::newRow("ymd month only gets day 1") << "2004/03"
                                               << "/" << int(dt_YYYYMMDD) << mar1;
    QTest::newRow("ymd parts trimmed") << " 2004/ 2/15 "
                                       << "/" << int(dt_YYYYMMDD) << feb15;
    QTest::newRow("mdy full") << "02/15/2004"
                              << "/" << int(dt_MMDDYYYY) << feb15;
    QTest::newRow("mdy month only") << "03/2004"
                                    << "/" << int(dt_MMDDYYYY) << mar1;
    QTest::newRow("dmy full") << "15-02-2004"
                              << "-" << int(dt_DDMMYYYY) << feb15;
    QTest::newRow("dmy month only") << "03-2004"
                                    << "-" << int(dt_DDMMYYYY) << mar1;
    // Years in the two-digit and three-digit orders count from 1911: 93 + 1911 = 2004.
    QTest::newRow("roc two-digit year") << "93/02/15"
                                        << "/" << int(dt_YYMMDD) << feb15;
    QTest::newRow("roc two-digit month only") << "93/03"
                                              << "/" << int(dt_YYMMDD) << mar1;
    QTest::newRow("roc three-digit year") << "093.02.15"
                                          << "." << int(dt_YYYMMDD) << feb15;
    QTest::newRow("roc three-digit month only") << "093.03"
                                                << "." << int(dt_YYYMMDD) << mar1;
    // The parts are numbers here, but February 2004 ends on the 29th, so the whole text is refused
    // rather than moved into March.
    QTest::newRow("impossible day") << "2004/02/30"
                                    << "/" << int(dt_YYYYMMDD) << QDate();
    QTest::newRow("letters") << "2004/ab/01"
                             << "/" << int(dt_YYYYMMDD) << QDate();
    QTest::newRow("no separator") << "20040215"
                                  << "/" << int(dt_YYYYMMDD) << QDate();
    QTest::newRow("three separators") << "2004/02/15/1"
                                      << "/" << int(dt_YYYYMMDD) << QDate();
    QTest::newRow("other separator than DateSign") << "2004-02-15"
                                                   << "/" << int(dt_YYYYMMDD) << QDate();
    QTest::newRow("empty") << "  "
                           << "/" << int(dt_YYYYMMDD) << QDate();
    // This text still splits into three parts at the slashes, yet none holds a digit, so it reads
    // as no date.
    QTest::newRow("blank mask text") << "    /  /"
                                     << "/" << int(dt_YYYYMMDD) << QDate();
}

void tst_SelectBounds::readDate() {
    QFETCH(QString, text);
    QFETCH(QString, sign);
    QFETCH(int, order);
    QFETCH(QDate, expected);
    // The last argument is the text of an empty mask, the same for each row.
    const double got = readBoundAsDate(text, sign, TDateType(order), QStringLiteral("    /  /  "));
    // Zero is the result for "no date", so it is compared directly and not converted back to a
    // QDate.
    if (expected.isNull())
        QCOMPARE(got, 0.0);
    else
        QCOMPARE(DayNumberToDate(got), expected);
}

void tst_SelectBounds::exchange_data() {
    QTest::addColumn<int>("valueType");
    QTest::addColumn<int>("dateType");
    QTest::addColumn<bool>("useDiscard");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<bool>("exchange");

    QTest::newRow("string out of order") << int(vt_String) << 0 << false << "B"
                                         << "A" << true;
    QTest::newRow("string in order") << int(vt_String) << 0 << false << "A"
                                     << "B" << false;
    QTest::newRow("string with discard bound") << int(vt_String) << 0 << true << "B"
                                               << "ZZ" << false;
    // As text "ZZ" sorts after "B", and with the flag off the discard word is an ordinary value.
    QTest::newRow("discard ignored without UseDiscard") << int(vt_String) << 0 << false << "ZZ"
                                                        << "B" << true;
    QTest::newRow("time compares as text") << int(vt_Time) << 0 << false << "12:00"
                                           << "09:30" << true;
    // By value 10 is above 9 and the pair is exchanged; as text "10" would sort before "9" and
    // stay.
    QTest::newRow("number 10 against 9") << int(vt_Number) << 0 << false << "10"
                                         << "9" << true;
    QTest::newRow("number 9 against 10") << int(vt_Number) << 0 << false << "9"
                                         << "10" << false;
    // Text that is no number counts as 0, so the comparison is 5 against 0.
    QTest::newRow("number not a number reads 0") << int(vt_Number) << 0 << false << "5"
                                                 << "x" << true;
    QTest::newRow("float") << int(vt_Float) << 0 << false << "2.5"
                           << "10.25" << false;
    QTest::newRow("float out of order") << int(vt_Float) << 0 << false << "10.25"
                                        << "2.5" << true;
    // A month alone stands for its first day: 1 March lies after 15 February.
    QTest::newRow("date month against day") << int(vt_Date) << int(dt_YYYYMMDD) << false << "2004/03"
                                            << "2004/02/15" << true;
    QTest::newRow("date in order") << int(vt_Date) << int(dt_YYYYMMDD) << false << "2004/02/15"
                                   << "2004/03" << false;
    // Month 13 makes the upper bound read as 0, which is below the day number of a real date, so
    // the bounds change places.
    QTest::newRow("date unreadable upper") << int(vt_Date) << int(dt_YYYYMMDD) << false << "2004/02/15"
                                           << "2004/13/01" << true;
    // As text "12/01/2003" sorts after "01/15/2004"; as dates December 2003 comes first. The next
    // row has no date order and falls back to text, giving the opposite answer.
    QTest::newRow("date mdy by value, not text") << int(vt_Date) << int(dt_MMDDYYYY) << false << "12/01/2003"
                                                 << "01/15/2004" << false;
    QTest::newRow("date without order by text") << int(vt_Date) << int(dt_NoneCare) << false << "12/01/2003"
                                                << "01/15/2004" << true;
    QTest::newRow("other mask never") << int(vt_OtherMask) << 0 << false << "B"
                                      << "A" << false;
    // An empty upper bound leaves nothing to compare, so "B" stays where it is.
    QTest::newRow("one bound empty") << int(vt_String) << 0 << false << "B"
                                     << "" << false;
}

void tst_SelectBounds::exchange() {
    QFETCH(int, valueType);
    QFETCH(int, dateType);
    QFETCH(bool, useDiscard);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QFETCH(bool, exchange);
    BoundsCheck c;
    c.valueType = TValueType(valueType);
    c.dateType = TDateType(dateType);
    c.useDiscard = useDiscard;
    // The word is set for each row; useDiscard alone decides whether it counts.
    c.discard = QStringLiteral("ZZ");
    QCOMPARE(boundsNeedExchange(lower, upper, c), exchange);
}

// No widgets are used, so an application object without a GUI is enough. The moc include below is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_SelectBounds)
#include "tst_selectbounds.moc"
