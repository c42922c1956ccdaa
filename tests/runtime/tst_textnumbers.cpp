/*
 * Checks small text and number helpers: padding, splitting into fields, replacing, rounding,
 * comparing, and tests for null values and the local address. The slots keep no state between
 * them, so they can run in any order. Results are compared by return value, except that SplitHead
 * also shortens the text it is given and StripTrailingBackslash works in place; their slots look
 * at the passed variable after the call.
 */
#include "runtime/Installation.h"
#include "runtime/Numbers.h"
#include "runtime/TextRoutines.h"

#include <QtTest>

#include <limits>

using namespace runtime;

class TestTextNumbers : public QObject {
    Q_OBJECT

private slots:
    // Each row serves both directions: one input with the expected result of PadLeft and that of
    // PadRight. The width is a minimum, so a text that already reaches it, or any text when the
    // width is negative, comes back unchanged.
    void padding_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QChar>("fill");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("zeros") << "7" << 3 << QChar('0') << "007"
                               << "700";
        QTest::newRow("blanks") << "ab" << 4 << QChar(' ') << "  ab"
                                << "ab  ";
        QTest::newRow("longer text is never cut") << "12345" << 3 << QChar('0') << "12345"
                                                  << "12345";
        QTest::newRow("exact width") << "abc" << 3 << QChar('*') << "abc"
                                     << "abc";
        QTest::newRow("empty text") << "" << 2 << QChar('-') << "--"
                                    << "--";
        QTest::newRow("negative width") << "x" << -1 << QChar('0') << "x"
                                        << "x";
    }

    void padding() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QChar, fill);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QCOMPARE(PadLeft(text, width, fill), left);
        QCOMPARE(PadRight(text, width, fill), right);
    }

    void defaultFillIsBlank() {
        QCOMPARE(PadLeft(QStringLiteral("a"), 3), QStringLiteral("  a"));
        QCOMPARE(PadRight(QStringLiteral("a"), 3), QStringLiteral("a  "));
    }

    void zeroPad_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << 6 << qint64(42) << "000042";
        QTest::newRow("wider value") << 2 << qint64(12345) << "12345";
        // The width counts digits and not the sign: "-" plus "0007" makes five characters for
        // width 4.
        QTest::newRow("negative") << 4 << qint64(-7) << "-0007";
        // 9000000000 does not fit in 32 bits, so the value has to stay 64-bit all the way to the
        // text.
        QTest::newRow("64-bit") << 1 << qint64(9000000000LL) << "9000000000";
        // Zero at width 0 gives an empty text and not "0".
        QTest::newRow("zero width") << 0 << qint64(0) << "";
    }

    void zeroPad() {
        QFETCH(int, width);
        QFETCH(qint64, value);
        QFETCH(QString, expected);
        QCOMPARE(ZeroPad(width, value), expected);
    }

    // Fields are numbered from 1. A number below 1 or past the last field gives an empty text,
    // just as an empty field does, so the result alone cannot tell a missing field from an empty
    // one.
    void fields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("field");
        QTest::newRow("second of two") << "3.14"
                                       << "." << 2 << "14";
        QTest::newRow("no such field") << "3.14"
                                       << "." << 3 << "";
        QTest::newRow("first without a separator") << "3"
                                                   << "." << 1 << "3";
        QTest::newRow("second without a separator") << "3"
                                                    << "." << 2 << "";
        // "a;;c" has the fields "a", "" and "c"; merging the two separators would make "c" field
        // 2.
        QTest::newRow("empty pieces count") << "a;;c"
                                            << ";" << 3 << "c";
        QTest::newRow("last piece runs to the end") << "a;b;c;d"
                                                    << ";" << 4 << "d";
        QTest::newRow("longer separator") << "x::y::z"
                                          << "::" << 2 << "y";
        QTest::newRow("field 0") << "a;b"
                                 << ";" << 0 << "";
        QTest::newRow("trailing separator gives an empty last field") << "a;"
                                                                      << ";" << 2 << "";
    }

    void fields() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(int, n);
        QFETCH(QString, field);
        QCOMPARE(GetField(text, separator, n), field);
    }

    void countFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("three") << "a,b,c" << 3;
        // Other texts have one field more than separators, so ",," gives 3, but an empty text has
        // none and not one.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one") << "abc" << 1;
        QTest::newRow("only separators") << ",," << 3;
    }

    void countFields() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(CountFields(text, QLatin1Char(',')), count);
    }

    // The head is the part before the first separator, and the separator itself is dropped from
    // both parts.
    void splitHead_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("rest");
        QTest::newRow("first occurrence") << "a;b;c"
                                          << ";"
                                          << "a"
                                          << "b;c";
        // Without a separator the whole text becomes the head and the rest is emptied. A loop that
        // takes heads until the text is empty therefore ends.
        QTest::newRow("no separator") << "abc"
                                      << ";"
                                      << "abc"
                                      << "";
        QTest::newRow("leading separator") << ";x"
                                           << ";"
                                           << ""
                                           << "x";
        QTest::newRow("longer separator") << "k=>v=>w"
                                          << "=>"
                                          << "k"
                                          << "v=>w";
        // If an empty separator matched at position 0, the head would be empty and the text
        // unchanged, and a loop over heads would not end. It counts as not found instead.
        QTest::newRow("empty separator never occurs") << "abc"
                                                      << ""
                                                      << "abc"
                                                      << "";
    }

    void splitHead() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, head);
        QFETCH(QString, rest);
        // This call has to come before the next comparison, because it is what turns text into the
        // rest.
        QCOMPARE(SplitHead(text, separator), head);
        QCOMPARE(text, rest);
    }

    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "a-b-c"
                               << "-"
                               << "+" << false << "a+b+c";
        // Each pair of backslashes in the source is one character, so the text holds four between
        // x and y. They form two matches, each replaced by one backslash.
        QTest::newRow("four backslashes, two by one, give two") << "x\\\\\\\\y"
                                                                << "\\\\"
                                                                << "\\" << false << "x\\\\y";
        // "aaaa" holds two matches and becomes "aa". A second pass would shorten that to "a", so
        // the result is not searched again.
        QTest::newRow("one pass over the original text") << "aaaa"
                                                         << "aa"
                                                         << "a" << false << "aa";
        // The match at index 1 gives "a" + "bbaa", which begins with "ab" again. Replacing until
        // nothing is found would go on to "bbaabaa", which contains the starting text "aab", and
        // so would not end.
        QTest::newRow("a replacement that forms the searched text again ends") << "aab"
                                                                               << "ab"
                                                                               << "bbaa" << false << "abbaa";
        // The first two characters match and the third is left over, giving "ba"; a search from
        // the right would give "ab".
        QTest::newRow("occurrences taken from the left") << "aaa"
                                                         << "aa"
                                                         << "b" << false << "ba";
        // When the searched text and its replacement differ only in case, the text comes back
        // unchanged, so this function cannot be used to change capitals. The search itself does
        // respect case, as the next row shows.
        QTest::newRow("equal ignoring case does nothing") << "Abc abc"
                                                          << "abc"
                                                          << "ABC" << false << "Abc abc";
        QTest::newRow("search is case-sensitive") << "Abc abc"
                                                  << "abc"
                                                  << "x" << false << "Abc x";
        // Trimming removes the blanks at both ends; the one between the words stays.
        QTest::newRow("trim") << "  a b  "
                              << "b"
                              << "c" << true << "a c";
        QTest::newRow("no trim") << "  a b  "
                                 << "b"
                                 << "c" << false << "  a c  ";
        QTest::newRow("removal") << "1,234,567"
                                 << ","
                                 << "" << false << "1234567";
        QTest::newRow("replacement holding the searched text is one pass") << "a.b"
                                                                           << "."
                                                                           << ".." << false << "a..b";
        QTest::newRow("empty searched text") << "abc"
                                             << ""
                                             << "x" << false << "abc";
    }

    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, searched);
        QFETCH(QString, replacement);
        QFETCH(bool, trim);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceAll(text, searched, replacement, trim), expected);
    }

    void stripTrailingBackslash_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one removed") << "C:\\ERP\\"
                                     << "C:\\ERP";
        // The text ends in two backslashes and one must remain, so the function removes a single
        // character and does not loop.
        QTest::newRow("only one of two") << "C:\\ERP\\\\"
                                         << "C:\\ERP\\";
        QTest::newRow("none") << "C:\\ERP"
                              << "C:\\ERP";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("forward slash kept") << "/opt/erp/"
                                            << "/opt/erp/";
    }

    void stripTrailingBackslash() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        StripTrailingBackslash(path);
        QCOMPARE(path, expected);
    }

    // Halves are rounded away from zero, judged by the decimal value a person would write and not
    // by the exact binary value of the double.
    void roundDecimal_data() {
        QTest::addColumn<int>("digits");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // 2.675 has no exact double and is stored slightly below the half, so rounding the stored
        // value strictly would give 2.67.
        QTest::newRow("half up") << 2 << 2.675 << 2.68;
        QTest::newRow("half away from zero") << 2 << -2.675 << -2.68;
        QTest::newRow("below half") << 2 << 2.674 << 2.67;
        QTest::newRow("no decimals") << 0 << 2.5 << 3.0;
        QTest::newRow("no decimals negative") << 0 << -0.5 << -1.0;
        QTest::newRow("1.005 to 2") << 2 << 1.005 << 1.01;
        QTest::newRow("already short") << 4 << 1.5 << 1.5;
        QTest::newRow("tiny is zero") << 4 << 0.000000001 << 0.0;
        QTest::newRow("small negative to zero is not negative zero") << 1 << -0.01 << 0.0;
        // 123456789.125 is exactly representable, so this is a true half that has to go up even at
        // this size.
        QTest::newRow("large") << 2 << 123456789.125 << 123456789.13;
        QTest::newRow("integer") << 2 << 42.0 << 42.0;
        // Halves computed in floating point lie a hair below the half.
        QTest::newRow("0.09 * 2.5 is 0.225") << 2 << 0.09 * 2.5 << 0.23;
        QTest::newRow("0.05 * 0.7 is 0.035") << 2 << 0.05 * 0.7 << 0.04;
        QTest::newRow("negative computed half") << 2 << -0.09 * 2.5 << -0.23;
        // The product comes out just under 100.5, yet the result must be 101.
        QTest::newRow("1.005 * 100 to no decimals") << 0 << 1.005 * 100 << 101.0;
        // 0.22499999 lies 1e-8 below the half. Whatever lifts computed halves over the edge must
        // be small enough to leave this gap alone.
        QTest::newRow("just below a half stays below") << 2 << 0.22499999 << 0.22;
    }

    void roundDecimal() {
        QFETCH(int, digits);
        QFETCH(double, value);
        QFETCH(double, expected);
        const double r = RoundDecimal(digits, value);
        // QCOMPARE on doubles allows a tiny relative difference, so the result need not match the
        // literal bit for bit; against an expected 0 it must be zero.
        QCOMPARE(r, expected);
        // Fails only for negative zero, which the comparison above lets through because -0.0 ==
        // 0.0. Such a value could be printed as "-0".
        QVERIFY(!std::signbit(r) || r != 0);
    }

    // The sign is the reverse of the usual comparison: 1 means b is greater than a and -1 means b
    // is smaller. Swapping the result into a sort would order it backwards.
    void compareFloat_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("equal") << 1.0 << 1.0 << 0;
        // The difference is 5e-9, inside the tolerance of 1e-8; the next row differs by 2e-8 and
        // counts as unequal.
        QTest::newRow("within 1e-8") << 1.0 << 1.000000005 << 0;
        QTest::newRow("b greater") << 1.0 << 1.00000002 << 1;
        QTest::newRow("b smaller") << 1.0 << 0.5 << -1;
        // The tolerance is an absolute difference. One relative to the operands would shrink to
        // nothing next to 0 and report these two as different.
        QTest::newRow("around zero") << 0.0 << -0.000000001 << 0;
    }

    void compareFloat() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, expected);
        QCOMPARE(CompareFloat(a, b), expected);
    }

    void chooseAndNull() {
        QCOMPARE(ChooseValue(true, QStringLiteral("y"), QStringLiteral("n")), QStringLiteral("y"));
        QCOMPARE(ChooseValue(false, 1, 2), 2);
        // A null that is chosen is handed on as null and does not fall back to the other value.
        QCOMPARE(ChooseValue(false, platform::Variant("a"), platform::Variant::null()),
                 platform::Variant::null());
        // An unassigned variant and an explicit null both count as null, while an empty text and
        // the number 0 are values.
        QVERIFY(IsNullValue(platform::Variant()));
        QVERIFY(IsNullValue(platform::Variant::null()));
        QVERIFY(!IsNullValue(platform::Variant("")));
        QVERIFY(!IsNullValue(platform::Variant(0)));
    }

    // The address is compared as exact text with a single loopback form: nothing is trimmed and no
    // name is resolved, so other ways to write the local machine count as remote.
    void localHost_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("local");
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("name is not matched") << "localhost" << false;
        QTest::newRow("blank around") << " 127.0.0.1" << false;
        QTest::newRow("other loopback") << "127.0.0.2" << false;
    }

    void localHost() {
        QFETCH(QString, address);
        QFETCH(bool, local);
        QCOMPARE(IsLocalHost(address), local);
    }
};

QTEST_GUILESS_MAIN(TestTextNumbers)
#include "tst_textnumbers.moc"
