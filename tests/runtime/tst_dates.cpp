/*
 * Checks the conversion between QDate and day numbers, the formatting of day numbers in five part
 * orders, and the reading of eight-digit YYYYMMDD text. The day number is the common form: the
 * format and text tests build their input or expected value with DateToDayNumber, so an error
 * there shows up in them too. Zero doubles as "no date": it formats as empty text and is what
 * unusable text converts to.
 */
#include "runtime/DateFormats.h"

#include <QtTest>

using namespace runtime;

class TestDates : public QObject {
    Q_OBJECT

private slots:
    void dayNumbers_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<double>("day");
        QTest::newRow("day zero") << QDate(1899, 12, 30) << 0.0;
        QTest::newRow("2000-01-01") << QDate(2000, 1, 1) << 36526.0;
        QTest::newRow("2004-03-15") << QDate(2004, 3, 15) << 38061.0;
        QTest::newRow("before day zero") << QDate(1899, 12, 29) << -1.0;
    }

    void dayNumbers() {
        QFETCH(QDate, date);
        QFETCH(double, day);
        QCOMPARE(DateToDayNumber(date), day);
        QCOMPARE(DayNumberToDate(day), date);
        // For the row before day zero this is -1 + 0.75 = -0.25, which must still give 1899-12-29.
        // The number is therefore rounded down; cutting off the decimals would land on day zero.
        QCOMPARE(DayNumberToDate(day + 0.75), date); // the time of day does not change the date
    }

    // The year-month form drops the day and keeps the order of the rest, so orders 2 and 3 give
    // the same text.
    void formats_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("full");
        QTest::addColumn<QString>("yearMonth");
        const QDate d(2004, 3, 15);
        QTest::newRow("YYYYMMDD") << 1 << "/" << d << "2004/03/15"
                                  << "2004/03";
        QTest::newRow("MMDDYYYY") << 2 << "/" << d << "03/15/2004"
                                  << "03/2004";
        QTest::newRow("DDMMYYYY") << 3 << "/" << d << "15/03/2004"
                                  << "03/2004";
        // Orders 4 and 5 write the year minus 1911, here 2004 - 1911 = 93, padded to two or three
        // digits.
        QTest::newRow("YYMMDD") << 4 << "/" << d << "93/03/15"
                                << "93/03";
        QTest::newRow("YYYMMDD") << 5 << "/" << d << "093/03/15"
                                 << "093/03";
        QTest::newRow("no separator") << 1 << "" << d << "20040315"
                                      << "200403";
        QTest::newRow("only the first separator character") << 1 << "-." << d << "2004-03-15"
                                                            << "2004-03";
        // 2011 - 1911 = 100: two digits are a minimum width in order 4, so the longer year is
        // written in full.
        QTest::newRow("ROC year of three digits in the short form")
            << 4 << "." << QDate(2011, 1, 2) << "100.01.02"
            << "100.01";
        QTest::newRow("ROC year before 1921") << 4 << "/" << QDate(1915, 12, 31) << "04/12/31"
                                              << "04/12";
        QTest::newRow("early Gregorian year") << 1 << "/" << QDate(987, 6, 5) << "0987/06/05"
                                              << "0987/06";
        // Orders outside 1 to 5 give empty text and no error.
        QTest::newRow("order 0: nothing") << 0 << "/" << d << ""
                                          << "";
        QTest::newRow("order 6: nothing") << 6 << "/" << d << ""
                                          << "";
    }

    void formats() {
        QFETCH(int, order);
        QFETCH(QString, separator);
        QFETCH(QDate, date);
        QFETCH(QString, full);
        QFETCH(QString, yearMonth);
        QCOMPARE(FormatDateByOrder(order, separator, DateToDayNumber(date)), full);
        QCOMPARE(FormatYearMonthByOrder(order, separator, DateToDayNumber(date)), yearMonth);
    }

    // Day number 0 formats as empty, so 1899-12-30 cannot be shown as a date although it converts
    // to and from 0.
    void noDate() {
        for (int order = 0; order <= 5; ++order) {
            QCOMPARE(FormatDateByOrder(order, QStringLiteral("/"), 0), QString());
            QCOMPARE(FormatYearMonthByOrder(order, QStringLiteral("/"), 0), QString());
        }
    }

    void ymd_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: YmdToDate gives 0
        QTest::addColumn<bool>("valid");
        QTest::newRow("a date") << "20040315" << QDate(2004, 3, 15) << true;
        QTest::newRow("leap day") << "20000229" << QDate(2000, 2, 29) << true;
        // 1900 is divisible by 100 but not by 400, so it is no leap year, while 2000 in the row
        // above is.
        QTest::newRow("no leap day in 1900") << "19000229" << QDate() << false;
        QTest::newRow("31 February") << "20040231" << QDate() << false;
        QTest::newRow("month 13") << "20041301" << QDate() << false;
        QTest::newRow("day 00") << "20040300" << QDate() << false;
        // QDate has no year 0, so this text is refused although its month and day are in range.
        QTest::newRow("year 0000") << "00000101" << QDate() << false;
        QTest::newRow("letters read as 0") << "2004AB15" << QDate() << false;
        QTest::newRow("7 characters") << "2004031" << QDate() << false;
        // The length is right here, so a check for eight characters is not enough; each of them
        // must be an ASCII digit.
        QTest::newRow("a blank after seven digits") << "2004031 " << QDate() << false;
        QTest::newRow("a blank inside the month") << "2004 315" << QDate() << false;
        QTest::newRow("a leading blank") << " 2004031" << QDate() << false;
        QTest::newRow("signs inside") << "2004+3+1" << QDate() << false;
        QTest::newRow("non-ASCII digits") << "２００４０３１５" << QDate() << false;
        QTest::newRow("9 characters") << "200403151" << QDate() << false;
        QTest::newRow("year and month with 01 appended") << "20040201" << QDate(2004, 2, 1) << true;
        // IsValidYmd accepts an empty text while YmdToDate gives 0 for it. Code that requires a
        // date has to test for 0 as well.
        QTest::newRow("empty is valid but no date") << "" << QDate() << true;
    }

    void ymd() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QFETCH(bool, valid);
        // An invalid QDate in a row stands for an expected 0, so DateToDayNumber is not called
        // with it.
        QCOMPARE(YmdToDate(text), date.isValid() ? DateToDayNumber(date) : 0.0);
        QCOMPARE(IsValidYmd(text), valid);
    }
};

QTEST_GUILESS_MAIN(TestDates)
#include "tst_dates.moc"
